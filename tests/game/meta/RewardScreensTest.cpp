// The menu's badges, the coin wheel's sectors, the event snowmen's places,
// the event screen's opening reward and the daily gift's costume draw.
#include "../foundation/FoundationFixture.h"
#include "arena/catalogues/Cosmetics.h"
#include "arena/missions/MissionSet.h"
#include "engine/render/Texture.h"
#include "engine/widgets/RectTransform.h"
#include "foundation/store/RemoteVars.h"
#include "meta/daily/DailyChallengeController.h"
#include "meta/daily/HolidayEventController.h"
#include "meta/event/EventRewardController.h"
#include "meta/event/EventSnowmanController.h"
#include "meta/menu/MenuBadges.h"
#include "meta/wheel/GachaController.h"

#include <set>

using namespace bm;

namespace {

// Checks the menu badges, the coin wheel, the placing of event snowmen, the event screen and the
// daily gift's draw. The badge tests write saved values relative to the fixture's clock, build a
// badge by hand and step frames to see what it shows. The rules for the wheel, the snowmen, the
// opening reward and the gift are static functions, called directly with fixed draws or a seeded
// generator. The last test borrows the badge fixture because its screen needs frames too.
class Badges : public test::FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        InitStore();
    }
    /// A badge with its content and time text, as the menu lays it out.
    template <typename B>
    B& Make() {
        Object& o = Object::Create("Badge");
        o.Add<RectTransform>();
        // The content is a child of the badge's object, so hiding it leaves the badge itself
        // active and able to go on updating, which the delayed clearing of the buff relies on.
        Object& content = Object::Create("Content", &o);
        B& badge = *o.Add<B>();
        badge.content = Ref<RectTransform>(content.Add<RectTransform>());
        Object& timer = Object::Create("Timer", &content);
        badge.textTimer = Ref<Text>(timer.Add<Text>());
        return badge;
    }
    bool Shown(const RowBadge& b) { return b.content->GetObject().ActiveSelf(); }
};

} // namespace

TEST(BuffBadgeText, MinutesAndSecondsOrDays) {
    constexpr int64_t s = WallClock::TicksPerSecond;
    EXPECT_EQ(BadgeBuffLimitedUI::TimeLeft(2 * s), "00:02");
    // 9 * 60 + 7 is 547 seconds, shown as 09:07. From exactly one day the text changes to whole
    // days, and a negative time is held at 00:00.
    EXPECT_EQ(BadgeBuffLimitedUI::TimeLeft((9 * 60 + 7) * s), "09:07");
    EXPECT_EQ(BadgeBuffLimitedUI::TimeLeft(86400 * s), "1 Day(s)");
    EXPECT_EQ(BadgeBuffLimitedUI::TimeLeft(-3 * s), "00:00");
}

TEST_F(Badges, BuffBadgeCountsDownThenHidesAndClearsTheBuff) {
    // The buff began 9:58 ago and the badge shows 00:02, so a buff runs for ten minutes.
    SecurePrefs::SetLong("user_buff_start", now - (9 * 60 + 58) * WallClock::TicksPerSecond);
    BadgeBuffLimitedUI& badge = Make<BadgeBuffLimitedUI>();
    Frames(2);
    EXPECT_TRUE(Shown(badge));
    EXPECT_EQ(badge.textTimer->text, "00:02");
    now += 2 * WallClock::TicksPerSecond;
    // Exactly one frame: the content hides in this one and the saved start is cleared in the next,
    // so a larger step would miss the state between.
    Frames(1);
    EXPECT_FALSE(Shown(badge));
    EXPECT_NE(SecurePrefs::GetLong("user_buff_start"), 0); // cleared by the next frame
    Frames(1);
    EXPECT_EQ(SecurePrefs::GetLong("user_buff_start"), 0);
    EXPECT_FALSE(Shown(badge));
}

TEST_F(Badges, BuffBadgeHonoursAStartInTheFuture) {
    // A start that lies ahead still counts as a running buff, and with more than a day left the
    // text is in days.
    SecurePrefs::SetLong("user_buff_start", now + 2 * Day);
    BadgeBuffLimitedUI& badge = Make<BadgeBuffLimitedUI>();
    Frames(2);
    EXPECT_TRUE(Shown(badge));
    EXPECT_EQ(badge.textTimer->text, "2 Day(s)");
}

TEST_F(Badges, DailyBadgeHiddenWhileAsleepAndDotOnlyForAWaitingGift) {
    RemoteVars::Add("holiday2018", "is_active", 0);
    BadgeEventLimitedUI& asleep = Make<BadgeEventLimitedUI>();
    Frames(2);
    EXPECT_FALSE(Shown(asleep));
    Object::Destroy(asleep.GetObject());
    // The controller made while the event was asleep is destroyed too, so that the second half
    // begins with a new one under the new flag.
    Object::Destroy(HolidayEventController::Instance().GetObject());
    Frames(1);

    RemoteVars::Reset();
    // Stored before Add registers the variable. Add still passes 0, yet the badge shows, so the
    // stored "1" wins over that default.
    SecurePrefs::SetString("rv_holiday2018:is_active", "1");
    RemoteVars::Add("holiday2018", "is_active", 0);
    BadgeEventLimitedUI& badge = Make<BadgeEventLimitedUI>();
    Object& dot = Object::Create("Dot", &badge.content->GetObject());
    badge.notificationIcon = Ref<Object>(&dot);
    // Status 1 is the waiting gift. The badge itself stays visible in all three states; the dot
    // alone follows the status.
    for (int status : {0, 1, 2}) {
        SecurePrefs::SetInt(HolidayEventController::KeyMissionStatus, status);
        Frames(2);
        EXPECT_TRUE(Shown(badge));
        EXPECT_EQ(dot.ActiveSelf(), status == 1) << status;
    }
    EXPECT_EQ(badge.textTimer->text, "01:00:00");
}

// The draw and the start angle are added, wrapped at 360 and cut into six sectors of 60 degrees.
// 130 + 300 is 430, which wraps to 70 and falls in sector 1; 200 + 159 is 359, still in sector 5.
TEST(CoinWheel, SectorOfATurnPaysByTheTable) {
    struct Case {
        float draw;
        int start;
        int sector;
    } cases[] = {{130, 300, 1}, {0, 0, 0}, {59.9f, 0, 0}, {60, 0, 1}, {359.9f, 0, 5}, {350, 20, 0}, {200, 159, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(GachaController::Sector(c.draw, c.start), c.sector) << c.draw << "+" << c.start;
    EXPECT_EQ(GachaController::Payout[GachaController::Sector(130, 300)], 50);
    for (int coins : GachaController::Payout) EXPECT_GE(coins, 5);
}

TEST(EventSnowmen, EachPointHoldsAtMostOneWithinItsRadius) {
    using P = EventSnowmanController::SnowmanSpawnerPosition;
    std::vector<P> points;
    // Neighbouring points are 10 apart on x with a radius of 2, so their circles never meet and
    // rounding x / 10 names the point a snowman belongs to: 28.5 gives 3.
    for (int i = 0; i < 12; i++) points.push_back({Vec3(i * 10.f, 0, -i * 10.f), 2});
    Random random(7);
    std::vector<Vec3> placed = EventSnowmanController::Places(points, 10, random);
    ASSERT_EQ(placed.size(), 10u);
    std::set<int> used;
    for (Vec3 at : placed) {
        int nearest = static_cast<int>(std::lround(at.x / 10));
        EXPECT_LE(glm::length(at - points[nearest].center), 2.f);
        EXPECT_EQ(at.y, 0);
        used.insert(nearest);
    }
    // Ten different points for ten snowmen, so no point was used twice.
    EXPECT_EQ(used.size(), 10u);
    // More snowmen than points: the points run out and the rest are not placed.
    EXPECT_EQ(EventSnowmanController::Places({points[0], points[1], points[2]}, 10, random).size(), 3u);
    EXPECT_TRUE(EventSnowmanController::Places(points, 0, random).empty());
}

TEST(EventScreen, OpensOnTheFirstRewardStillToWin) {
    Texture palette;
    palette.Resize(8, 8);
    // A blank palette is handed in, so the catalogue is built without loading the game assets.
    Cosmetics::Init(&palette);
    EventController::Init();
    using E = EventController;
    auto event = [](std::vector<E::SubEventData> subs) {
        return std::make_shared<E::EventData>(E::EventData{E::WinterEvent, E::Progress::InProgress, std::move(subs)});
    };
    // Bundle costumes (41, 42) are always owned; 44 is still to win.
    EXPECT_EQ(EventRewardController::OpeningIndex(EventController::GetAllEvents(), E::WinterEvent), 0);
    // The costume at index 0 is owned, so the screen opens on index 1. With everything owned, or
    // an event id that is not in the list, it falls back to 0.
    EXPECT_EQ(EventRewardController::OpeningIndex({event({{"cosmetic_41", {}}, {"cosmetic_44", {}}})}, E::WinterEvent),
              1);
    EXPECT_EQ(EventRewardController::OpeningIndex({event({{"cosmetic_41", {}}, {"cosmetic_42", {}}})}, E::WinterEvent),
              0);
    EXPECT_EQ(EventRewardController::OpeningIndex({event({{"cosmetic_41", {}}, {"cosmetic_44", {}}})}, "summer_2019"),
              0);
}

TEST(DailyGift, ACostumeOnlyWithinTheChanceAndWhileOneIsLeft) {
    std::vector<std::string> unowned{"cosmetic_6", "cosmetic_7"};
    // A draw equal to the chance still wins, and the last argument picks from the unowned list:
    // index 1 is cosmetic_7. A draw of 0.0101 is just over and gives nothing.
    EXPECT_EQ(DailyChallengeController::PickCostume(0.01f, 0.01f, unowned, 1), "cosmetic_7");
    EXPECT_EQ(DailyChallengeController::PickCostume(0.0101f, 0.01f, unowned, 0), "");
    // The draw wins here, but with nothing left to give the result is empty and index 0 is not
    // looked up.
    EXPECT_EQ(DailyChallengeController::PickCostume(0.f, 0.01f, {}, 0), "");
}

TEST_F(Badges, EventScreenWithoutTheRewardsMissionOpensEmptyAndStillCloses) {
    MissionSet::Reset();
    // An empty set is made current, so the event's reward finds no mission to describe.
    MissionSet::LoadFrom(MissionSet{});
    Texture palette;
    palette.Resize(8, 8);
    Cosmetics::Init(&palette);
    EventController::Init();
    Object& o = Object::Create("UI");
    o.Add<RectTransform>();
    EventRewardController& screen = *o.Add<EventRewardController>();
    Object& bubble = Object::Create("Bubble", &o);
    screen.panelBubble = Ref<RectTransform>(bubble.Add<RectTransform>());
    screen.textMission = Ref<Text>(Object::Create("Mission", &bubble).Add<Text>());
    screen.textPercentage = Ref<Text>(Object::Create("Status", &bubble).Add<Text>());
    // Filled beforehand, so the empty texts below prove that Show clears them.
    screen.textMission->text = screen.textPercentage->text = "stale";
    Frames(1);
    screen.Show(EventController::WinterEvent);
    Frames(60);
    EXPECT_EQ(screen.textMission->text, "");
    EXPECT_EQ(screen.textPercentage->text, "");
    screen.Back();
    Frames(60);
    EXPECT_EQ(screen.eventIndex, 0);
    // The empty set is shared state and this fixture does not reset it, so it is dropped here
    // before another test can read it.
    MissionSet::Reset();
}
