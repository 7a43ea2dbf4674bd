#include "FoundationFixture.h"
#include "foundation/util/NamedSettings.h"
#include "foundation/util/Randomizer.h"

namespace bm::test {
namespace {

class UtilitiesTest : public FoundationFixture {};

TEST_F(UtilitiesTest, TheRandomizerDrawsByWeightAndNothingWhenEmpty) {
    Randomizer<std::string> r;
    r.AddItem("rare", 1);
    r.AddItem("common", 3);
    Random random(7);
    int rare = 0;
    for (int i = 0; i < 4000; i++) rare += *r.Get(random) == "rare";
    EXPECT_NEAR(rare / 4000.0, 0.25, 0.03);
    r.RemoveItem("rare");
    r.RemoveItem("common");
    EXPECT_EQ(r.TotalWeight(), 0.0f);
    EXPECT_FALSE(r.Get(random).has_value());
}

TEST_F(UtilitiesTest, BlueprintSlotsAreRetainedAtRandomAndReleasedInThatOrder) {
    Blueprint<int> b(2, 2);
    std::vector<std::pair<int, int>> order;
    for (auto* s : b.Available()) order.emplace_back(s->x, s->y);
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    Random random(3);
    std::vector<Blueprint<int>::Slot*> taken;
    for (int i = 0; i < 4; i++) taken.push_back(b.RetainRandomSlot(random));
    EXPECT_TRUE(b.Available().empty());
    EXPECT_EQ(b.RetainRandomSlot(random), nullptr);
    b.ReleaseAllSlots();
    EXPECT_EQ(b.Available(), taken);
    EXPECT_THROW(b.Get(2, 0), std::out_of_range);
}

TEST_F(UtilitiesTest, NamedSettingsAnswerTheLastItemOfAName) {
    WriteAsset("Configs/Tuning.yaml", R"(asset: Vorn.Settings
strings: [{name: greeting, value: hi}, {name: greeting, value: hello}]
ints: [{name: lives, value: 3}]
floats: [{name: speed, value: 2.5}]
)");
    auto* s = Resources::Load<NamedSettings>("Configs/Tuning");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s->GetString("greeting"), "hello");
    EXPECT_EQ(s->GetString("missing"), nullptr);
    EXPECT_EQ(s->GetInt("lives"), 3);
    EXPECT_EQ(s->GetInt("missing"), 0);
    EXPECT_FLOAT_EQ(s->GetFloat("speed"), 2.5f);
}

} // namespace
} // namespace bm::test
