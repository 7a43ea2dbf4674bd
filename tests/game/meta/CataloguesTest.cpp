// The look, map and event catalogues.
#include "arena/avatar/Looks.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/catalogues/Map.h"
#include "engine/render/Texture.h"
#include "foundation/store/MetaStore.h"
#include "game/GameAssets.h"
#include "meta/catalogues/EventController.h"

#include <gtest/gtest.h>
#include <set>

using namespace bm;

namespace {

// The nine circle colours as the palette holds them.
const char* CircleHex[] = {"#2D7DF6", "#F23A3A", "#FFC107", "#9B4DFF", "#00C8E0",
                           "#FF5FC8", "#FF7F11", "#1D2B64", "#5E3A1A"};

// Makes an 8 x 8 palette whose colours spell out their own cell, so a test can tell from a sampled
// colour which column and row were read. Sizes that do not divide by 8 leave spare pixels at the
// right and top.
std::unique_ptr<Texture> PaletteOf(int w, int h) {
    auto palette = std::make_unique<Texture>();
    Texture& t = *palette;
    t.Resize(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // A cell's red is its column, its green its row counted from the bottom.
            size_t at = (static_cast<size_t>(y) * w + x) * 4;
            // Whole-number division on purpose: each pixel of column 3 gets 30. Pixels beyond the
            // eighth column get 80, a value that no proper cell has.
            t.pixels[at] = static_cast<uint8_t>(x / (w / 8) * 10);
            // Pixel row 0 is the top of the picture, so the row is flipped to count from the
            // bottom.
            t.pixels[at + 1] = static_cast<uint8_t>((h - 1 - y) / (h / 8) * 10);
            t.pixels[at + 3] = 255;
        }
    return palette;
}

struct Catalogues : ::testing::Test {
    void SetUp() override {
        test::UseGameAssets();
        // The store is replaced and emptied before the catalogues are set up, so nothing owned or
        // equipped in one test is seen by the next.
        MetaStore::Use({});
        MetaStore::Memory().clear();
        EventController::Init();
        Map::Init();
        Cosmetics::Init();
    }
    void TearDown() override { MetaStore::Memory().clear(); }
};

} // namespace

TEST_F(Catalogues, CostumesFacesAndCirclesInTheirOrder) {
    auto costumes = Cosmetics::GetAllCosmetics();
    ASSERT_EQ(costumes.size(), 47u);
    std::set<std::string> ids;
    for (auto& c : costumes) ids.insert(c->id);
    // A set drops repeats, so an equal count proves that no two costumes share an id.
    EXPECT_EQ(ids.size(), 47u);
    EXPECT_EQ(costumes[0]->id, "cosmetic_1");
    // A costume's place in the list is not the number in its id: place 5 holds cosmetic_11, place
    // 20 holds cosmetic_40, and the last of the 47 is cosmetic_43. Look costumes up by id, not by
    // a computed position.
    EXPECT_EQ(costumes[5]->id, "cosmetic_11");
    EXPECT_EQ(costumes[5]->price, Cosmetics::MissionPrice);
    EXPECT_EQ(costumes[20]->id, "cosmetic_40");
    EXPECT_TRUE(costumes[20]->isLockHidden);
    EXPECT_EQ(costumes.back()->id, "cosmetic_43");
    EXPECT_EQ(Cosmetics::FindCosmetic("cosmetic_20")->price, 100);
    EXPECT_EQ(Cosmetics::FindCosmetic("cosmetic_12")->HairId(), "hair_12");
    EXPECT_EQ(Cosmetics::FindCosmetic("cosmetic_12")->ClothesId(), "clothes_12");

    auto faces = Cosmetics::GetAllFaces();
    ASSERT_EQ(faces.size(), 12u);
    // Faces count from 0, so face_7 is 6, while a circle's index below is the number in its id.
    EXPECT_EQ(Cosmetics::GetFaceIndex("face_7"), 6);
    EXPECT_EQ(Cosmetics::FindFace("face_7")->price, 200);
    EXPECT_EQ(Cosmetics::GetFaceIndex("face_default"), 0);
    ASSERT_EQ(Cosmetics::GetAllCircles().size(), 9u);
    EXPECT_EQ(Cosmetics::FindCircle("circle_9")->index, 9);

    EXPECT_EQ(Cosmetics::GetType("cosmetic_40"), Cosmetics::CosmeticType::Cosmetics);
    EXPECT_EQ(Cosmetics::GetType("face_3"), Cosmetics::CosmeticType::Faces);
    EXPECT_EQ(Cosmetics::GetType("circle_2"), Cosmetics::CosmeticType::Circle);
    // Map ids belong to another catalogue, so they get the null type.
    EXPECT_EQ(Cosmetics::GetType("map_1"), Cosmetics::CosmeticType::NULL_);
    EXPECT_EQ(Cosmetics::GetCircleColor("circle_99"), Color::White());
    EXPECT_EQ(Cosmetics::GetCircleOpacityColor("nope"), Color::White());
    // Unknown and empty ids fall back to the first item of their kind, while a known id such as
    // face_12 comes back unchanged.
    EXPECT_EQ(Cosmetics::CostumeOrDefault("cosmetic_99"), "cosmetic_1");
    EXPECT_EQ(Cosmetics::FaceOrDefault("face_12"), "face_12");
    EXPECT_EQ(Cosmetics::CircleOrDefault(""), "circle_1");
}

TEST_F(Catalogues, OwnershipComesFromTheStoreAndBundlesAreAlwaysOwned) {
    EXPECT_FALSE(Cosmetics::IsUnlocked("cosmetic_1"));
    // The key is a prefix plus the whole id, hence the doubled word. The change shows at once,
    // without another Init, so ownership is read from the store when asked.
    MetaStore::Current().setBool("user_cosmetic_cosmetic_1", true);
    EXPECT_TRUE(Cosmetics::IsUnlocked("cosmetic_1"));
    int bundles = 0;
    for (auto& c : Cosmetics::GetAllCosmetics())
        if (c->unlockType == CosmeticsBase::UnlockedType::Bundle) {
            bundles++;
            // No ownership was stored for these; the only costume marked owned so far is
            // cosmetic_1, which was locked at the start and so is no bundle.
            EXPECT_TRUE(c->isUnlocked()) << c->id;
        }
    EXPECT_EQ(bundles, 9);
    MetaStore::Current().setBool("user_face_face_2", true);
    // True under this key means new and not yet equipped, despite how the key reads.
    MetaStore::Current().setBool("user_new_equippedcircle_4", true);
    EXPECT_TRUE(Cosmetics::IsUnlocked("face_2"));
    EXPECT_TRUE(Cosmetics::FindCircle("circle_4")->isNewAndNotEquipped());
    EXPECT_FALSE(Cosmetics::IsUnlocked("nothing"));
}

TEST_F(Catalogues, PaletteCellsAreSampledAtTheirCentreFromTheBottom) {
    auto t = PaletteOf(64, 64);
    // 8 = 1 x 8 + 0, so column 0 gives red 0 and row 1 from the bottom gives green 10.
    Color c8 = Cosmetics::PaletteCell(t.get(), 8); // first cell of the second row
    EXPECT_FLOAT_EQ(c8.r * 255, 0);
    EXPECT_FLOAT_EQ(c8.g * 255, 10);
    Color c1 = Cosmetics::PaletteCell(t.get(), 1);
    EXPECT_FLOAT_EQ(c1.r * 255, 10);
    EXPECT_FLOAT_EQ(c1.g * 255, 0);
    // 70 / 8 and 66 / 8 both truncate to 8 pixels a cell. Cell 63 is column 7, covering x from 56
    // to 63, and must read 70; a sample from the spare pixels would read 80.
    auto odd = PaletteOf(70, 66); // truncated cells: the last pixels are never read
    EXPECT_FLOAT_EQ(Cosmetics::PaletteCell(odd.get(), 63).r * 255, 70);
    EXPECT_EQ(Cosmetics::PaletteCell(nullptr, 3), Color::White());
}

TEST_F(Catalogues, CircleColoursTellApartFromEachOtherAndFromTheFloors) {
    // Straight-line distance in RGB with channels from 0 to 1, so black to white is about 1.73.
    // The limits of 0.25 and 0.3 are on that scale.
    auto distance = [](Color a, Color b) {
        return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
    };
    std::vector<Color> circles;
    for (const char* hex : CircleHex) circles.push_back(*Color::FromHex(hex));
    // Lawn, mall tiles and snow.
    const Color floors[] = {*Color::FromHex("#8CC63F"), *Color::FromHex("#D8D2C8"), *Color::FromHex("#EEF4FA")};
    for (size_t i = 0; i < circles.size(); i++) {
        // Starts at i + 1 so that each pair is compared once and no colour with itself.
        for (size_t j = i + 1; j < circles.size(); j++)
            EXPECT_GT(distance(circles[i], circles[j]), 0.25f) << CircleHex[i] << " " << CircleHex[j];
        for (Color f : floors) EXPECT_GT(distance(circles[i], f), 0.3f) << CircleHex[i];
    }
    // When the palette picture can be read, it holds exactly these colours.
    if (auto* palette = Resources::Load<Texture>("Palettes/palletes_1")) {
        // Circle 1 sits in palette cell 1, not 0, hence the shift. The small tolerance leaves room
        // for rounding in the conversion to floats.
        for (int i = 0; i < 9; i++) EXPECT_LT(distance(Cosmetics::PaletteCell(palette, i + 1), circles[i]), 0.01f) << i;
    }
}

TEST_F(Catalogues, EveryNameReadsOverItsOwnRingAndEachFloor) {
    // A name is drawn in its circle's colour with an edge; the ring under it is
    // that same colour, so the edge must stand apart from the fill, and over a
    // floor at least one of the two must.
    auto luma = [](Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; };
    const Color floors[] = {*Color::FromHex("#8CC63F"), *Color::FromHex("#D8D2C8"), *Color::FromHex("#EEF4FA")};
    for (const char* hex : CircleHex) {
        Color fill = *Color::FromHex(hex);
        Color edge = NameOutline(fill);
        // The fill vanishes against its own ring, so here the edge alone has to carry the name.
        EXPECT_GT(std::fabs(luma(edge) - luma(fill)), 0.25f) << hex;
        // Over a floor, the better of fill and edge counts: a pale fill on snow passes if its edge
        // is dark enough.
        for (Color f : floors)
            EXPECT_GT(std::max(std::fabs(luma(fill) - luma(f)), std::fabs(luma(edge) - luma(f))), 0.3f) << hex;
    }
}

TEST_F(Catalogues, MapsAndTheirScenes) {
    auto maps = Map::GetAllMaps();
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0]->mapName, "School");
    EXPECT_EQ(maps[0]->mapSceneName, "Level1");
    EXPECT_EQ(maps[1]->mapName, "Shopping Mall");
    EXPECT_EQ(maps[2]->mapSceneName, "Level3");
    EXPECT_EQ(Map::SceneOrDefault("Level3"), "Level3");
    EXPECT_EQ(Map::SceneOrDefault("Menu"), "Level1"); // a loadable scene that is no map
    EXPECT_EQ(Map::SceneOrDefault("../../etc/passwd"), "Level1");
    Map::EquipMap("map_2");
    EXPECT_EQ(MetaStore::Current().getString("user_map_scene_name"), "Level2");
    // An unknown id is ignored, and the scene stored by the previous call stays.
    Map::EquipMap("map_9");
    EXPECT_EQ(MetaStore::Current().getString("user_map_scene_name"), "Level2");
    Map::UnlockMap("map_3");
    // maps was fetched before the unlock, so an entry already in hand reports the new state
    // without being fetched again.
    EXPECT_TRUE(maps[2]->isUnlocked());
    EXPECT_EQ(Map::GetMapIcon("map_9"), nullptr);
}

TEST_F(Catalogues, TheWinterEventIsActiveAndRewardsTheFestiveCostume) {
    EXPECT_TRUE(EventController::IsEventActive("winter_2018"));
    EXPECT_FALSE(EventController::IsEventActive("summer"));
    auto events = EventController::GetAllEvents();
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0]->subEvents.size(), 1u);
    // The event names its reward by id only, so a change to this costume's id has to be made in
    // both catalogues.
    EXPECT_EQ(events[0]->subEvents[0].rewardId, "cosmetic_40");
    EXPECT_EQ(events[0]->subEvents[0].eligibleGameModes, std::vector<GameMode>{GameMode::Classic});
    EXPECT_EQ(Cosmetics::FindCosmetic("cosmetic_40")->unlockType, CosmeticsBase::UnlockedType::Mission);
}
