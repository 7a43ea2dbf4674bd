/*
 * Builds a fixed in-memory catalogue once and derives from it the picture paths, store keys and
 * locked, unlocked or equipped state of a part, the state being read afresh from SecurePrefs at
 * each call.
 */
#include "meta/looks/Skins.h"

#include "foundation/store/SecurePrefs.h"

namespace bm {

namespace {
struct Catalogue {
    bool built = false;
    std::vector<SkinsItem> heads, bodies;
};
Catalogue& C() {
    static Catalogue c;
    return c;
}
} // namespace

// Until this runs, Heads and Bodies return empty lists; a repeated call leaves the built lists,
// and references to them, untouched.
void Skins::Init() {
    Catalogue& c = C();
    if (c.built) return;
    c.built = true;
    c.heads = {{"head_01", 0, "1"}, {"head_02", 0, "2"}};
    c.bodies = {{"body_01", 0, "1"}, {"body_02", 0, "2"}};
}

bool Skins::Initialized() { return C().built; }
const std::vector<SkinsItem>& Skins::Heads() { return C().heads; }
const std::vector<SkinsItem>& Skins::Bodies() { return C().bodies; }

std::string Skins::SpritePath(Part part, const SkinsItem& item) {
    return (part == Part::Head ? "Skins/Hairs/hair_" : "Skins/Clothes/clothes_") + item.resourcesName;
}

std::string Skins::OwnershipKey(Part part, const std::string& id) {
    return (part == Part::Head ? "user_head_" : "user_body_") + id;
}

const char* Skins::EquippedKey(Part part) { return part == Part::Head ? "user_equipped_head" : "user_equipped_body"; }

SkinsState SkinStateOf(Skins::Part part, const SkinsItem& item) {
    // The equipped key is tested first, so a worn part reads as Equipped whatever its ownership
    // key holds.
    if (SecurePrefs::ReadString(Skins::EquippedKey(part)) == item.id) return SkinsState::Equipped;
    return SecurePrefs::ReadBool(Skins::OwnershipKey(part, item.id)) ? SkinsState::Unlocked : SkinsState::Locked;
}

} // namespace bm
