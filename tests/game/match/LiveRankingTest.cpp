// The live ranking's own row for the human, in a ranking that only rewrites
// its rows rather than sliding them.
#include "support/SceneFixture.h"

#include "arena/avatar/Player.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/WidgetTypes.h"
#include "match/FlowHud.h"

namespace bm::test {
namespace {

// Builds players and rows by hand, without a head-up display, so each test decides where the human
// stands in the list and which rows start out active.
class LiveRankingRows : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterWidgetTypes();
        Tweens::Install();
    }
    Ref<Player> Avatar(const std::string& name, bool bot) {
        Player* p = Object::Create(name).Add<Player>();
        p->SetBot(bot);
        p->SetPlayerName(name);
        return Ref<Player>(p);
    }
    // A row as the head-up display authors it: right-anchored, 30 units in.
    Ref<RankUI> Row(const std::string& name, float y, bool active) {
        Object& o = Object::Create(name);
        auto* r = o.Add<RectTransform>();
        // With anchors and pivot all at the top right corner, x = -30 puts the row's right edge 30
        // units inside the parent, and a more negative y lies further down.
        r->anchorMin = r->anchorMax = r->pivot = Vec2(1, 1);
        r->SetSizeDelta({520, 64});
        r->SetAnchoredPosition({-30, y});
        RankUI* row = o.Add<RankUI>();
        row->rect = Ref<RectTransform>(r);
        o.SetActive(active);
        return Ref<RankUI>(row);
    }
};

} // namespace

TEST_F(LiveRankingRows, OwnRowKeepsItsPlaceWhenRowsDoNotSlide) {
    std::vector<Ref<Player>> all;
    for (int i = 0; i < 5; i++) all.push_back(Avatar("bot" + std::to_string(i), true));
    // The human is listed sixth and there are only five rows, so the ranking has to switch on the
    // separate own row, which starts inactive.
    all.push_back(Avatar("me", false));
    LiveRanking ranking;
    for (int i = 0; i < 5; i++) ranking.rows.push_back(Row("Rank" + std::to_string(i), -40.f - 74 * i, true));
    ranking.own = Row("Own", -420, false);

    ranking.Begin(all, false);
    ranking.Update(all, all.back().Get(), false);
    // Gives any tween time to run, so a row that was sent off sideways would show up in the
    // position checks.
    Frames(40);
    RankUI& own = *ranking.own;
    ASSERT_TRUE(own.GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(own.rect->anchoredPosition.x, -30);
    EXPECT_FLOAT_EQ(own.rect->anchoredPosition.y, -420);
}

TEST_F(LiveRankingRows, HiddenOwnRowIsWhollyOffScreenOnceTheHumanIsInTheRows) {
    // Listed first this time, so the human takes one of the five rows and the own row, which
    // starts active, has to go.
    std::vector<Ref<Player>> all{Avatar("me", false)};
    for (int i = 0; i < 5; i++) all.push_back(Avatar("bot" + std::to_string(i), true));
    LiveRanking ranking;
    for (int i = 0; i < 5; i++) ranking.rows.push_back(Row("Rank" + std::to_string(i), -40.f - 74 * i, true));
    ranking.own = Row("Own", -420, true);

    ranking.Begin(all, true);
    ranking.Update(all, all.front().Get(), true);
    Frames(40);
    RankUI& own = *ranking.own;
    ASSERT_FALSE(own.IsShowing()) << "the human is in the first rows";
    Rect parent = own.rect->ParentRect();
    // Left edge of the row, measured from the parent's right edge where it is anchored.
    // LocalRect().x is -520 for a 520 wide row with its pivot at the right, so the anchored x must
    // reach at least 520; at the authored -30 the edge would be 550 inside.
    float left = parent.x + parent.width + own.rect->anchoredPosition.x + own.rect->LocalRect().x;
    EXPECT_GE(left, parent.x + parent.width) << "no part of the hidden row is on screen";
}

} // namespace bm::test
