/*
 * Builds a fixed catalogue of costumes, faces and circles once and answers questions about them by
 * id. Init must run first: until then the lookups find nothing, and callers get the fallbacks,
 * such as white, index 0 or locked. What the player owns is not held here but read from MetaStore
 * on each question, under a key made of a prefix for the kind of item and its id.
 */
#include "arena/catalogues/Cosmetics.h"

#include "arena/Global.h"
#include "arena/missions/MissionSet.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "foundation/store/MetaStore.h"

#include <cmath>

namespace bm {

namespace {

// The vectors own the items and keep the display order; the maps hold plain pointers to the same
// items. An item must therefore stay in its vector as long as its map entry exists. The colours
// run parallel to allCircles.
struct Catalogue {
    bool built = false;
    std::vector<std::shared_ptr<CosmeticsItem>> allCosmetics;
    std::vector<std::shared_ptr<FaceItems>> allFaces;
    std::vector<std::shared_ptr<CircleItems>> allCircles;
    std::map<std::string, CosmeticsItem*> cosmeticsDict;
    std::map<std::string, FaceItems*> facesDict;
    std::map<std::string, CircleItems*> circlesDict;
    std::vector<Color> circleColors; // sampled once: the palette does not change
};

Catalogue& Cat() {
    static Catalogue c;
    return c;
}

using U = CosmeticsBase::UnlockedType;
using R = CosmeticsBase::RarityType;

// A group of costumes that share everything but their number; Init makes one item per number.
struct CostumeRun {
    std::vector<int> numbers;
    U unlock;
    int64_t price;
    R rarity;
    bool hidden;
};

// The costume catalogue in display order: five plain starters, the mission
// rewards, the winter reward, the watch-ads rewards, the coin costumes and
// the bundles.
const std::vector<CostumeRun>& CostumeRuns() {
    // The order of the rows, and of the numbers within a row, becomes the order of the list, so
    // sorting them would change the display. Each number should appear once: a repeat would be
    // listed twice, while lookup by id would find only the first.
    static const std::vector<CostumeRun> runs{
        {{1, 2, 3, 4, 5}, U::Coin, 0, R::Free, false},
        {{11, 6, 8, 12, 14, 10, 7, 23, 32, 27, 19, 29, 21, 24, 9}, U::Mission, Cosmetics::MissionPrice, R::Free, false},
        {{40}, U::Mission, 0, R::Free, true},
        {{44, 45, 46, 53, 51, 52}, U::Ad, 0, R::Free, false},
        {{15}, U::Coin, 50, R::Premium, false},
        {{20}, U::Coin, 100, R::Premium, false},
        {{16, 25, 30, 33, 34, 35, 47, 48, 49}, U::Coin, 200, R::Premium, false},
        {{26, 31}, U::Bundle, 200, R::Premium, true},
        {{28, 22}, U::Bundle, 300, R::Premium, true},
        {{17, 18}, U::Bundle, 400, R::Premium, true},
        {{41, 42, 43}, U::Bundle, 0, R::Premium, true},
    };
    return runs;
}

std::string Replace(std::string id, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced, and an id without the prefix comes back unchanged.
    auto at = id.find(from);
    if (at != std::string::npos) id.replace(at, from.size(), to);
    return id;
}

} // namespace

bool CosmeticsBase::AnswerMission() const {
    MissionSet* set = MissionSet::Current();
    // Without a current mission set the answer is false.
    return set && set->HasMission(id);
}

bool CosmeticsBase::AnswerNew() const {
    return MetaStore::Current().getBool(std::string(Global::UserOwnedNewAndNotEquipped) + id);
}

bool CosmeticsItem::isUnlocked() const {
    // A bundle costume counts as unlocked with no ownership flag in the store, so cosmetic_26 is
    // unlocked for everyone.
    return unlockType == UnlockedType::Bundle ||
           MetaStore::Current().getBool(std::string(Global::UserOwnedCosmetic) + id);
}
bool FaceItems::isUnlocked() const { return MetaStore::Current().getBool(std::string(Global::UserOwnedFace) + id); }
bool CircleItems::isUnlocked() const { return MetaStore::Current().getBool(std::string(Global::UserOwnedCircle) + id); }

std::string CosmeticsItem::HairId() const { return Replace(id, Global::PrefixCosmetic, Global::PrefixHead); }
std::string CosmeticsItem::ClothesId() const { return Replace(id, Global::PrefixCosmetic, Global::PrefixBody); }

Color Cosmetics::PaletteCell(const Texture* palette, int index) {
    // White stands in for a palette that is missing or has no pixels.
    if (!palette || palette->width <= 0 || palette->height <= 0 || palette->pixels.empty()) return Color::White();
    int cw = palette->width / 8, ch = palette->height / 8;
    // The palette is a grid of eight by eight cells, each sampled at its centre, away from the
    // edges of its neighbours. In a 64 by 64 texture, index 9 is column 1, row 1, so x and y are
    // both 12. Counted from the top that is row 51, and the byte offset is (51 * 64 + 12) * 4 =
    // 13104.
    int column = index % 8, row = index / 8;
    int x = static_cast<int>(std::floor(cw * 0.5 + column * cw));
    int y = static_cast<int>(std::floor(ch * 0.5 + row * ch));
    if (x < 0 || y < 0 || x >= palette->width || y >= palette->height) return Color::White();
    // The texture's rows run from the top; cells count from the bottom.
    size_t at = (static_cast<size_t>(palette->height - 1 - y) * palette->width + x) * 4;
    const auto& p = palette->pixels;
    return {p[at] / 255.f, p[at + 1] / 255.f, p[at + 2] / 255.f, p[at + 3] / 255.f};
}

void Cosmetics::Init(const Texture* palette) {
    Catalogue& c = Cat();
    // Later calls change nothing, even when they bring another palette.
    if (c.built) return;
    if (!palette) palette = Resources::Load<Texture>(Global::PathCirclePalette);
    for (const CostumeRun& run : CostumeRuns())
        for (int n : run.numbers) {
            auto item = std::make_shared<CosmeticsItem>();
            item->id = "cosmetic_" + std::to_string(n);
            item->price = run.price;
            item->unlockType = run.unlock;
            item->rarityType = run.rarity;
            item->isLockHidden = run.hidden;
            c.allCosmetics.push_back(item);
        }
    for (auto& item : c.allCosmetics) c.cosmeticsDict.emplace(item->id, item.get());
    for (int n = 1; n <= 12; n++) {
        auto face = std::make_shared<FaceItems>();
        face->id = "face_" + std::to_string(n);
        // Faces count from zero, so face_1 has index 0. The first six cost nothing; face_7 to
        // face_12 cost 200.
        face->index = n - 1;
        face->price = n <= 6 ? 0 : 200;
        c.allFaces.push_back(face);
    }
    for (auto& face : c.allFaces) c.facesDict.emplace(face->id, face.get());
    for (int n = 1; n <= 9; n++) {
        auto circle = std::make_shared<CircleItems>();
        circle->id = "circle_" + std::to_string(n);
        // Circles count from one, unlike faces. The index is also the palette cell, so circle_1
        // takes its colour from cell 1 and cell 0 goes unused.
        circle->index = n;
        c.allCircles.push_back(circle);
    }
    for (auto& circle : c.allCircles) {
        c.circlesDict.emplace(circle->id, circle.get());
        // Pushed in the order of the circles, so the colour of index n lies at position n - 1,
        // which GetCircleColor relies on.
        c.circleColors.push_back(PaletteCell(palette, circle->index));
    }
    c.built = true;
}

bool Cosmetics::Initialized() { return Cat().built; }

// The caller gets its own copy of the list and may sort or filter it, but the items are shared
// with the catalogue, and a change to one shows everywhere.
std::vector<std::shared_ptr<CosmeticsItem>> Cosmetics::GetAllCosmetics() { return Cat().allCosmetics; }
std::vector<std::shared_ptr<FaceItems>> Cosmetics::GetAllFaces() { return Cat().allFaces; }
std::vector<std::shared_ptr<CircleItems>> Cosmetics::GetAllCircles() { return Cat().allCircles; }

// The catalogue keeps ownership of the item returned, and an unknown id gives null. The face and
// circle lookups work the same way.
const CosmeticsItem* Cosmetics::FindCosmetic(const std::string& id) {
    auto it = Cat().cosmeticsDict.find(id);
    return it == Cat().cosmeticsDict.end() ? nullptr : it->second;
}
const FaceItems* Cosmetics::FindFace(const std::string& id) {
    auto it = Cat().facesDict.find(id);
    return it == Cat().facesDict.end() ? nullptr : it->second;
}
const CircleItems* Cosmetics::FindCircle(const std::string& id) {
    auto it = Cat().circlesDict.find(id);
    return it == Cat().circlesDict.end() ? nullptr : it->second;
}

Cosmetics::CosmeticType Cosmetics::GetType(const std::string& id) {
    // Init gives each kind its own id prefix, so an id matches at most one of these and their
    // order does not affect the result.
    if (FindCosmetic(id)) return CosmeticType::Cosmetics;
    if (FindFace(id)) return CosmeticType::Faces;
    if (FindCircle(id)) return CosmeticType::Circle;
    return CosmeticType::NULL_;
}

int Cosmetics::GetFaceIndex(const std::string& id) {
    const FaceItems* f = FindFace(id);
    // An unknown id gives 0, which is also the index of face_1.
    return f ? f->index : 0;
}

Color Cosmetics::GetCircleColor(const std::string& id) {
    const CircleItems* circle = FindCircle(id);
    if (!circle) return Color::White();
    // Turns the index, which counts from one, into a position: circle_9 reads entry 8. An index of
    // 0 would wrap to a huge value, which the bounds test below turns into white.
    size_t at = static_cast<size_t>(circle->index - 1);
    return at < Cat().circleColors.size() ? Cat().circleColors[at] : Color::White();
}

Color Cosmetics::GetCircleOpacityColor(const std::string& id) {
    const CircleItems* circle = FindCircle(id);
    if (!circle) return Color::White();
    // The opacity is a percentage, so 40 becomes an alpha of 0.4.
    return GetCircleColor(id).WithAlpha(circle->opacity / 100.f);
}

bool Cosmetics::IsUnlocked(const std::string& id) {
    if (auto* c = FindCosmetic(id)) return c->isUnlocked();
    if (auto* c = FindCircle(id)) return c->isUnlocked();
    if (auto* f = FindFace(id)) return f->isUnlocked();
    // An id in none of the three groups counts as locked.
    return false;
}

// Replaces an id the catalogue does not know, such as an outdated saved one, with the first item
// of its kind. Before Init no id is known, so the default comes back for each request.
std::string Cosmetics::CostumeOrDefault(const std::string& id) { return FindCosmetic(id) ? id : "cosmetic_1"; }
std::string Cosmetics::FaceOrDefault(const std::string& id) { return FindFace(id) ? id : "face_1"; }
std::string Cosmetics::CircleOrDefault(const std::string& id) { return FindCircle(id) ? id : "circle_1"; }

} // namespace bm
