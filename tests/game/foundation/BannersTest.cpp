/*
 * Drives the AppController with level-ups, ads and missions and reads back the banners it starts.
 * Calls only queue banners; they are shown one after another as frames pass, so each test runs
 * enough frames for its whole queue. Rewards are written to the store, which the tests check
 * beside the texts.
 */
#include "FakeMissions.h"
#include "FoundationFixture.h"
#include "engine/scene/Time.h"
#include "foundation/analytics/Tracker.h"
#include "foundation/app/AppController.h"

namespace bm::test {
namespace {

class BannersTest : public FoundationFixture {
protected:
    void SetUp() override {
        FoundationFixture::SetUp();
        InitStore();
        // The fake missions are in place before the controller is made, and the subscription
        // before the store is announced, so that no banner is missed.
        missions.Install();
        app = Object::Create("AppController").Add<AppController>();
        app->onBannerStarted.Subscribe([this](const Banner& b) {
            shown.push_back(b);
            startedAt.push_back(Time::TimeSinceStart());
        });
        app->OnSecurePrefsInitialized();
    }
    // Objective 21 is left out of the row. The targets rise along it, and only the first mission
    // takes the given value and state, while the others start at 0. Rewards run from cosmetic_50
    // to cosmetic_55.
    void WatchAdMissions(float firstValue, bool firstCompleted = false) {
        int targets[] = {5, 15, 25, 50, 100, 150};
        int objectives[] = {18, 19, 20, 22, 23, 24};
        for (int i = 0; i < 6; i++)
            missions.missions[objectives[i]] = {"cosmetic_" + std::to_string(50 + i), i == 0 ? firstValue : 0.0f,
                                                static_cast<float>(targets[i]), i == 0 && firstCompleted};
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& b : shown) out.push_back(b.text);
        return out;
    }

    FakeMissions missions;
    AppController* app = nullptr;
    std::vector<Banner> shown;
    // Filled together with shown, so the same index belongs to the same banner.
    std::vector<double> startedAt;
};

// Four calls give three banners: level 7 brings none. At 60 frames a second the 600 frames last 10
// seconds, enough for three banners of 3 seconds. The gift box text also shows that custom labels
// are put in capitals.
TEST_F(BannersTest, BannersFollowEachOtherAndEachLastsItsThreeSeconds) {
    app->OnLevelUp(1);
    app->OnLevelUp(5);
    app->OnLevelUp(7);
    app->QueueCustomPopup("", "gift box found!");
    Frames(600, 1.0 / 60);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"YOU ARE NOW A <BR>HOTSHOT", "YOU ARE NOW AN <BR>ICON", "GIFT BOX FOUND!"}));
    ASSERT_EQ(startedAt.size(), 3u);
    EXPECT_GE(startedAt[1] - startedAt[0], 3.0);
    EXPECT_LT(startedAt[1] - startedAt[0], 3.1);
    EXPECT_EQ(shown[0].rankIndex, 0);
    EXPECT_FALSE(shown[2].showIcon) << "an icon banner without an icon shows only its label";
    EXPECT_TRUE(app->Queue().IsEmpty());
}

// The first mission stands at 4 of 5, so one ad completes it. This queues two banners, the
// progress and then the costume.
TEST_F(BannersTest, AWatchedAdCountsTowardTheNearestMysterySkinAndAnnouncesItsCompletion) {
    WatchAdMissions(4);
    app->IncrementWatchAdsMission();
    EXPECT_TRUE(missions.missions[18].completed);
    EXPECT_TRUE(SecurePrefs::GetBool("user_cosmetic_cosmetic_50")) << "granted before any banner shows";
    Frames(600, 1.0 / 60);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "MYSTERY SKIN <br> 5/5 AD WATCHED");
    EXPECT_FALSE(shown[0].rawImageWhite) << "a silhouette";
    EXPECT_EQ(shown[1].text, "YOU GOT A NEW <br> COSTUME");
    EXPECT_EQ(shown[1].id, "cosmetic_50");
    // The prefix and the id are joined here without an underscore between them.
    EXPECT_TRUE(SecurePrefs::GetBool("user_new_equippedcosmetic_50"));
    EXPECT_GE(missions.saves, 1);

    shown.clear();
    app->IncrementWatchAdsMission();
    Frames(300, 1.0 / 60);
    ASSERT_EQ(shown.size(), 1u);
    // The second mission already got its first count from the earlier ad, though no banner told of
    // it; this ad makes it 2 of 15.
    EXPECT_EQ(shown[0].text, "MYSTERY SKIN <br> 2/15 AD WATCHED") << "the completed one is skipped";
}

// The level-up banner proves that a call with nothing to announce does not block the queue.
TEST_F(BannersTest, WithEveryWatchAdsMissionDoneNoBannerIsQueuedAndLaterOnesStillShow) {
    WatchAdMissions(0);
    for (auto& [o, m] : missions.missions) m.completed = true;
    app->IncrementWatchAdsMission();
    app->OnLevelUp(2);
    Frames(300, 1.0 / 60);
    EXPECT_EQ(Texts(), std::vector<std::string>{"YOU ARE NOW A <BR>VIP"});
}

TEST_F(BannersTest, MissionRewardsAreOwnedUnderTheKeysTheirCataloguesRead) {
    // The hook sorts ids by prefix, which decides both the storage key and the banner text for a
    // reward handed out as a costume.
    MetaHooks::Get().lookKind = [](const std::string& id) {
        return id.rfind("face_", 0) == 0     ? LookKind::Face
               : id.rfind("circle_", 0) == 0 ? LookKind::CircleColour
                                             : LookKind::Costume;
    };
    app->OnCompletedMission({"face_9", MissionReward::Costume, {}});
    app->OnCompletedMission({"circle_12", MissionReward::Costume, {}});
    app->OnCompletedMission({"face_9", MissionReward::Costume, {}}); // owned already: nothing
    app->OnCompletedMission({"map_2", MissionReward::Map, {}});
    app->OnCompletedMission({"map_2", MissionReward::Map, {}}); // maps are granted again
    app->OnCompletedMission({"", MissionReward::Giftbox, {}});
    EXPECT_TRUE(SecurePrefs::GetBool("user_face_face_9"));
    EXPECT_TRUE(SecurePrefs::GetBool("user_circle_circle_12"));
    // A face is owned under the general cosmetic key as well as under its own.
    EXPECT_TRUE(SecurePrefs::GetBool("user_cosmetic_face_9"));
    EXPECT_TRUE(SecurePrefs::GetBool("user_map_map_2"));
    // The face and the circle count one each. The repeated face does not, and neither do the maps
    // or the gift box.
    EXPECT_EQ(Tracker::GetOrder("cosmeticOrder"), 2);
    // 25 seconds, for five banners of 3 seconds each.
    Frames(1500, 1.0 / 60);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"YOU GOT A NEW <br> EXPRESSION", "YOU GOT A NEW <br> CIRCLE",
                                        "YOU GOT A NEW <br> MAP", "YOU GOT A NEW <br> MAP", "CHALLENGE COMPLETE"}));
    EXPECT_EQ(shown[0].iconPath, "Faces/face_9");
    EXPECT_EQ(shown[2].iconPath, "MapsIcon/map_2");
}

// A leading space is skipped before the letter is judged, and an empty name falls back to "a".
TEST_F(BannersTest, ArticlesFollowTheFirstLetter) {
    EXPECT_EQ(AppController::GetVowelOrConsonant("WORLD STAR"), "a");
    EXPECT_EQ(AppController::GetVowelOrConsonant(" ICON"), "an");
    EXPECT_EQ(AppController::GetVowelOrConsonant(""), "a");
}

} // namespace
} // namespace bm::test
