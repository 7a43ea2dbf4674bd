#pragma once
// The older two-part skin catalogue: heads and bodies shown as flat pictures,
// each owned and equipped by its own store keys. Nothing in the game opens
// its screen; it is kept complete for the day something does.
#include <string>
#include <vector>

namespace bm {

struct SkinsItem {
    std::string id;
    int price = 0;
    std::string resourcesName; // names the picture of the part
};

class Skins {
public:
    enum class Part { Head, Body };
    static void Init();
    static bool Initialized();
    static const std::vector<SkinsItem>& Heads();
    static const std::vector<SkinsItem>& Bodies();
    /// "Skins/Hairs/hair_1", "Skins/Clothes/clothes_2".
    static std::string SpritePath(Part part, const SkinsItem& item);
    static std::string OwnershipKey(Part part, const std::string& id);
    static const char* EquippedKey(Part part);
};

/// What a row of the skins screen shows.
enum class SkinsState : int { Locked = 0, Unlocked = 1, Equipped = 2 };
SkinsState SkinStateOf(Skins::Part part, const SkinsItem& item);

} // namespace bm
