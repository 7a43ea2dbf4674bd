#pragma once
// The map catalogue: three arenas in display order, an index by id, the
// equipping of a map and its icon. A stored scene name is accepted only when
// it is the scene of a catalogue map, so save data never names a scene freely.
#include "engine/core/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bm {

class Texture;

class MapBase {
public:
    std::string id;
    std::string mapSceneName;
    std::string mapName;
    int64_t price = 0;
    virtual ~MapBase() = default;
    virtual bool isMission() const { return false; }
    virtual bool isUnlocked() const { return false; }
    virtual bool isNewAndNotEquipped() const { return false; }
};

class MapItem : public MapBase {
public:
    bool isMission() const override;
    bool isUnlocked() const override;
    bool isNewAndNotEquipped() const override;
};

class Map {
public:
    static constexpr const char* PathMapIcon = "MapsIcon/";
    static constexpr const char* DefaultScene = "Level1";

    /// Builds the catalogue once; map_1's scene comes from its remote setting.
    static void Init(const std::string& firstMapScene = DefaultScene);
    static bool Initialized();
    static std::vector<std::shared_ptr<MapItem>> GetAllMaps();
    static const MapItem* Find(const std::string& id);
    /// The icon at "MapsIcon/" + id, cached once found; null when there is none.
    static Texture* GetMapIcon(const std::string& id);
    static void UnlockMap(const std::string& id);
    static void EquipMap(const std::string& id);

    /// A stored scene name when it is a catalogue map's scene, else "Level1".
    static std::string SceneOrDefault(const std::string& sceneName);
    static bool IsMapScene(const std::string& sceneName);
};

} // namespace bm
