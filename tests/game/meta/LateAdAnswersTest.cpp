// A rewarded ad's answer that comes after its screen has closed changes
// nothing: no buff, no finished day, no fresh wheel.
#include "../AdScreenFixture.h"
#include "arena/missions/MissionSet.h"
#include "engine/core/Clock.h"
#include "foundation/FoundationTypes.h"
#include "foundation/shell/MobileController.h"
#include "foundation/store/RemoteVars.h"
#include "foundation/store/SecurePrefs.h"
#include "meta/daily/DailyChallengeController.h"
#include "meta/daily/HolidayEventController.h"
#include "meta/wheel/BuffController.h"
#include "meta/wheel/GachaController.h"

namespace bm::test {
namespace {

// The shared pattern is to open a screen, ask for its ad, leave, and only then answer that the ad
// was watched. The answer comes last because the test is about a callback whose screen is gone.
class LateAdAnswers : public AdScreenFixture {
protected:
    template <typename T>
    T& Screen() {
        Object& o = Object::Create("Screen");
        T& t = *o.Add<T>();
        Frames(1);
        return t;
    }
    void AnswerWatched() {
        // The assertion returns from this helper before an empty list could be read, and it also
        // proves that the screen asked for one ad.
        ASSERT_EQ(Ads().rewarded.size(), 1u);
        Ads().rewarded.back()->Resolve(true);
        // Two frames give a delayed reaction time to show itself before the test looks.
        Frames(2);
    }
};

} // namespace

TEST_F(LateAdAnswers, TheBuffPopupGoneBeforeItsAdPays) {
    BuffController& popup = Screen<BuffController>();
    popup.BuffPlayer();
    popup.Close();
    Object::Destroy(popup.GetObject());
    Frames(1);
    AnswerWatched();
    // A key that was not written reads as 0, so 0 means the buff did not start.
    EXPECT_EQ(SecurePrefs::GetLong("user_buff_start"), 0);
}

TEST_F(LateAdAnswers, TheDailyScreenLeftBeforeItsSkipAdPays) {
    MissionSet today;
    Mission m;
    m.id = "daily_1";
    m.data = {Mission::Objective::HolidayEventPlay3Games, 0, 3};
    today.missions.push_back(m);
    // The mission is loaded before the screen starts, and it stays at 0 of 3 if the late answer is
    // ignored.
    MissionSet::LoadFrom(today);
    DailyChallengeController& screen = Screen<DailyChallengeController>();
    screen.SkipMission();
    screen.Back();
    AnswerWatched();
    EXPECT_EQ(HolidayEventController::MissionStatus(), HolidayEventController::Running);
    EXPECT_FLOAT_EQ(MissionSet::Current()->GetData("daily_1")->value, 0);
    MissionSet::Reset();
}

TEST_F(LateAdAnswers, TheWheelLeftBeforeItsSpinAgainAdPays) {
    GachaController& wheel = Screen<GachaController>();
    wheel.SpinAgain();
    wheel.Skip();
    // Proves that the wheel has been left before the answer comes.
    EXPECT_TRUE(wheel.done);
    AnswerWatched();
    EXPECT_FALSE(SceneManager::HasPendingRequests()); // no fresh wheel is loaded
}

} // namespace bm::test
