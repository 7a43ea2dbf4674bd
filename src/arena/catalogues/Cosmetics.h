#pragma once
// The look catalogues: costumes, faces and circle colours, each a list in
// display order plus an index by id. Items carry no player state: ownership,
// the new-item mark and mission locks are answered from the store and the
// mission set, keyed by the item's id.
#include "engine/core/Fields.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bm {

class Texture;

class CosmeticsBase {
public:
    enum class UnlockedType : int { Mission = 0, Coin = 1, Bundle = 2, Ad = 3 };
    enum class RarityType : int { Free = 0, Premium = 1 };

    std::string id;
    int64_t price = 0;
    UnlockedType unlockType = UnlockedType::Coin;
    RarityType rarityType = RarityType::Free;
    bool isLockHidden = false;

    virtual ~CosmeticsBase() = default;
    /// A mission rewards this item.
    virtual bool isMission() const { return false; }
    /// The player owns it.
    virtual bool isUnlocked() const { return false; }
    /// Granted by a mission and not equipped since.
    virtual bool isNewAndNotEquipped() const { return false; }

protected:
    bool AnswerMission() const;
    bool AnswerNew() const;
};

/// A costume: a hair and a clothes model found by its id.
class CosmeticsItem : public CosmeticsBase {
public:
    bool isMission() const override { return AnswerMission(); }
    bool isUnlocked() const override;
    bool isNewAndNotEquipped() const override { return AnswerNew(); }
    /// "cosmetic_12" -> "hair_12" and "clothes_12".
    std::string HairId() const;
    std::string ClothesId() const;
};

/// A face: a cell of the face atlas.
class FaceItems : public CosmeticsBase {
public:
    int index = 0;
    bool isMission() const override { return AnswerMission(); }
    bool isUnlocked() const override;
    bool isNewAndNotEquipped() const override { return AnswerNew(); }
};

/// A circle colour: a cell of the palette, drawn at an opacity in percent.
class CircleItems : public CosmeticsBase {
public:
    int index = 0;
    float opacity = 50;
    bool isMission() const override { return AnswerMission(); }
    bool isUnlocked() const override;
    bool isNewAndNotEquipped() const override { return AnswerNew(); }
};

class Cosmetics {
public:
    enum class CosmeticType : int { NULL_ = 0, Cosmetics = 1, Circle = 2, Faces = 3 };
    static constexpr int64_t MissionPrice = std::numeric_limits<int64_t>::max();

    /// Builds the three catalogues once and takes the palette: the given
    /// texture, or "Palettes/palletes_1" from resources when none is given.
    static void Init(const Texture* palette = nullptr);
    static bool Initialized();

    static std::vector<std::shared_ptr<CosmeticsItem>> GetAllCosmetics();
    static std::vector<std::shared_ptr<FaceItems>> GetAllFaces();
    static std::vector<std::shared_ptr<CircleItems>> GetAllCircles();
    static const CosmeticsItem* FindCosmetic(const std::string& id);
    static const FaceItems* FindFace(const std::string& id);
    static const CircleItems* FindCircle(const std::string& id);

    static CosmeticType GetType(const std::string& id);
    /// The face's atlas cell; 0 for an id that is no face.
    static int GetFaceIndex(const std::string& id);
    /// The palette colour of the circle; opaque white for an id that is no circle.
    static Color GetCircleColor(const std::string& id);
    /// The same with the circle's opacity as alpha.
    static Color GetCircleOpacityColor(const std::string& id);
    static bool IsUnlocked(const std::string& id);

    /// The colour at the centre of palette cell `index` (8 x 8 cells, counted
    /// along a row, rows upwards from the bottom); white without a palette.
    static Color PaletteCell(const Texture* palette, int index);

    /// An equipped id from the store, or the default of its kind when the
    /// catalogue does not have it.
    static std::string CostumeOrDefault(const std::string& id);
    static std::string FaceOrDefault(const std::string& id);
    static std::string CircleOrDefault(const std::string& id);
};

} // namespace bm
