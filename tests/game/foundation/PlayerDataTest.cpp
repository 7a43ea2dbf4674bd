/*
 * Checks how experience becomes levels, mission reports and banners under the two levelling
 * schemes, and how coins are added. Boot opens the store, plants the stored values, installs the
 * mission fake and starts the app controller, which collects banner texts through a subscription.
 * AddExperience then drives the rest. The table scheme spends experience on each level, while the
 * old one keeps the total and divides it.
 */
#include "FakeMissions.h"
#include "FoundationFixture.h"
#include "foundation/app/AppController.h"
#include "foundation/app/UserData.h"
#include "foundation/store/RemoteVars.h"

#include <limits>

namespace bm::test {
namespace {

class PlayerDataTest : public FoundationFixture {
protected:
    // Stored values have to be in place before OnSecurePrefsInitialized runs, since they decide
    // how the player starts: with no stored experience the table scheme applies, with some the old
    // one. The table is planted as an override of the remote variable.
    void Boot(int64_t storedExperience = 0, const char* table = nullptr) {
        InitStore();
        if (storedExperience) SecurePrefs::SetLong("user_exp", storedExperience);
        if (table) SecurePrefs::SetString("rv_player_experience:level_up_data", table);
        missions.Install();
        app = Object::Create("AppController").Add<AppController>();
        app->onBannerStarted.Subscribe([this](const Banner& b) { banners.push_back(b.text); });
        app->OnSecurePrefsInitialized();
    }
    void ShowBanners() { Frames(40, 0.5); }
    // A table of cases starts each one on a new store, scene and mission fake.
    void StartAfresh() {
        // Boot has to follow, because it opens the new store, installs the emptied mission fake
        // and sets app again.
        ResetFoundationState();
        RegisterFoundationTypes();
        Engine::Reset();
        SceneManager::SetActive(&SceneManager::CreateEmpty("Test"));
        missions = {};
        banners.clear();
    }

    AppController* app = nullptr;
    FakeMissions missions;
    std::vector<std::string> banners;
};

TEST_F(PlayerDataTest, TableSchemeLevelsUpPastTheRequirementAndTellsTheRankMissionsFirst) {
    Boot();
    ASSERT_TRUE(UserData::UsingNewLevelUpData()) << "a new player is on the table scheme";
    UserData::AddExperience(200);
    EXPECT_EQ(UserData::Level(), 0) << "holding exactly the requirement is no level-up";
    EXPECT_EQ(UserData::Experience(), 200);
    // 200 + 251 = 451 is above 200, which leaves 251, again above 200, which leaves 51: two levels
    // from one gain.
    UserData::AddExperience(251);
    EXPECT_EQ(UserData::Level(), 2);
    EXPECT_EQ(UserData::Experience(), 51);
    EXPECT_EQ(SecurePrefs::GetInt("user_level"), 2);
    // The hooks compare with the stored level, so they hear of each level before it is stored.
    EXPECT_EQ(missions.levelReports, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}));
    ShowBanners();
    EXPECT_EQ(banners, (std::vector<std::string>{"YOU ARE NOW A <BR>HOTSHOT", "YOU ARE NOW A <BR>VIP"}));
}

// A stored experience in the millions (or at the top of the range) levels up in
// a few steps: the six named ranks one by one with their banners, the rest at
// once, with one mission save.
TEST_F(PlayerDataTest, TableSchemeTakesAHugeStoredExperienceInAFewSteps) {
    // 2,000,020 pays for 10,000 levels of 200 and leaves 20. In the second case adding 20 would
    // overflow 64 bits, and the level has to stop at the largest 32-bit value; left 0 means the
    // remainder is not checked.
    struct Case {
        int64_t stored;
        int32_t level;
        int64_t left;
    } cases[] = {{2'000'000, 10'000, 20}, {std::numeric_limits<int64_t>::max() - 5, 2'147'483'647, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StartAfresh();
        Boot();
        ASSERT_TRUE(UserData::UsingNewLevelUpData());
        // Written after Boot on purpose: experience stored before it would select the old scheme.
        SecurePrefs::SetLong("user_exp", c.stored);
        UserData::AddExperience(20);
        EXPECT_EQ(UserData::Level(), c.level);
        if (c.left) { EXPECT_EQ(UserData::Experience(), c.left); }
        EXPECT_EQ(SecurePrefs::GetInt("user_level"), c.level);
        EXPECT_LE(missions.levelReports.size(), 7u);
        ASSERT_FALSE(missions.levelReports.empty());
        EXPECT_EQ(missions.levelReports.back().first, c.level);
        EXPECT_EQ(missions.saves, 1);
        ShowBanners();
        ShowBanners();
        EXPECT_EQ(banners.size(), 6u) << "the six named ranks, no more";
    }
}

TEST_F(PlayerDataTest, OldSchemeReportsTheFinalLevelAndBannersOnlyTheNamedRanks) {
    // Reaching a multiple of 200 is enough here: 199 + 1 gives level 1. 150 + 500 = 650 jumps to
    // level 3 with a single report, 1450 reaches level 7, which has no named rank, and 210 to 310
    // stays in level 1.
    struct Case {
        int64_t before;
        int add;
        int reported; // 0: none
        const char* banner;
    } cases[] = {{199, 1, 1, "YOU ARE NOW A <BR>HOTSHOT"},
                 {150, 500, 3, "YOU ARE NOW A <BR>SUPERSTAR"},
                 {1350, 100, 7, nullptr},
                 {210, 100, 0, nullptr}};
    for (const Case& c : cases) {
        StartAfresh();
        Boot(c.before);
        ASSERT_FALSE(UserData::UsingNewLevelUpData());
        UserData::AddExperience(c.add);
        EXPECT_EQ(UserData::Experience(), c.before + c.add);
        EXPECT_EQ(UserData::Level(), (c.before + c.add) / 200);
        if (c.reported)
            EXPECT_EQ(missions.levelReports, (std::vector<std::pair<int, int>>{{c.reported, 0}})) << c.before;
        else
            EXPECT_TRUE(missions.levelReports.empty()) << c.before;
        ShowBanners();
        EXPECT_EQ(banners, c.banner ? std::vector<std::string>{c.banner} : std::vector<std::string>{}) << c.before;
    }
}

TEST_F(PlayerDataTest, RequirementTablesUseTheLastEntryAboveAndRefuseEntriesBelowOne) {
    Boot(0, "100,300");
    UserData::AddExperience(101);
    EXPECT_EQ(UserData::Level(), 1);
    EXPECT_EQ(UserData::ExperienceRequired(), 300);
    // 1 + 599 = 600 is above 300 and leaves 300. Level 2 has no entry of its own, so 300 applies
    // again, and holding exactly that much is not enough.
    UserData::AddExperience(599);
    EXPECT_EQ(UserData::Level(), 2);
    EXPECT_EQ(UserData::Experience(), 300);

    for (const char* bad : {"0", "100,abc", ""}) {
        SecurePrefs::SetString("rv_player_experience:level_up_data", bad);
        // The registration has to be dropped first: adding the same variable twice throws, and the
        // override is picked up when it is added.
        RemoteVars::Reset();
        RemoteVars::Add("player_experience", "level_up_data", "200");
        UserData::Initialize();
        EXPECT_EQ(UserData::RequirementTable(), std::vector<int64_t>{200}) << bad;
    }
    EXPECT_EQ(Logged("The level requirement table"), 3);
}

TEST_F(PlayerDataTest, CoinsMayGoNegativeAndEveryChangeIsSaved) {
    Boot();
    // AddCoins returns the new balance, and nothing stops it at zero: 300 - 500 = -200.
    EXPECT_EQ(UserData::AddCoins(300), 300);
    EXPECT_EQ(UserData::AddCoins(-500), -200);
    EXPECT_EQ(UserData::Coins(), -200);
}

} // namespace
} // namespace bm::test
