#pragma once
// The game layer's persistent controller. Its boot step runs the moment the
// shell has opened the store: it registers every remote variable, decides the
// levelling scheme, builds the catalogues and listens to mission completion.
// Its start step keeps the default unlocks, first-session defaults, the login
// streak and the launch counter; it owns the reward banner queue.
#include "foundation/analytics/Payload.h"
#include "foundation/app/MetaHooks.h"
#include "foundation/core/ActionQueue.h"
#include "foundation/core/Singleton.h"

#include <functional>
#include <optional>

namespace bm {

/// One reward banner as its view shows it: which widgets are on, what they show.
struct Banner {
    enum class Kind {
        LevelUp,
        MissionCostume,
        MissionCircle,
        MissionExpression,
        MissionMap,
        ChallengeComplete,
        Look,
        Icon
    };
    Kind kind = Kind::Icon;
    std::string text;
    std::string id;       // the item, for looks and maps
    std::string iconPath; // a resources path or a sprite name; empty: no icon
    bool showIcon = false;
    bool showRawImage = false;
    bool rawImageWhite = true; // false: the preview is a black silhouette
    int rankIndex = -1;        // level-up: entry of the rank emblems
    LookKind lookKind = LookKind::None;
};

class AppController : public Singleton<AppController> {
public:
    static constexpr const char* TkCoinFromGame = "tk_coin";
    static constexpr const char* TkCoinFromSpin = "tk_spin";
    static constexpr const char* CloudDataPrefsKey = "data";
    static constexpr double BannerSeconds = 3.0;

    bool shouldShowGDPR = false;

    /// The banner's view: dresses the widgets and runs the motion, then calls
    /// `finished`. Without a view the banner simply lasts its three seconds.
    std::function<void(const Banner&, std::function<void()> finished)> bannerView;
    /// Every banner as it starts, for logs and tests.
    Event<const Banner&> onBannerStarted;

    void Update() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void OnSecurePrefsInitialized();
    void OpenShop();
    std::optional<std::string> GetRankName(int level) const;

    // Banners and mission rewards.
    void OnLevelUp(int level);
    void QueueCustomPopup(const std::string& id, bool showRawImage, const std::string& title);
    void QueueCustomPopup(const std::string& iconPath, const std::string& title);
    void IncrementWatchAdsMission();
    void OnCompletedMission(const CompletedMission& mission);
    static std::string GetVowelOrConsonant(const std::string& word);
    const ActionQueue& Queue() const { return queue; }

    // Session services.
    void OnRemoteVarsUpdated();
    void OnShouldShowGDPR() { shouldShowGDPR = true; }
    void OnSDKInitialized();
    void ShowGDPR();
    void ShowRateUs(std::function<void(bool)> callback = {});
    void SaveToCloud();
    void LoadFromCloud();
    /// The daily-challenge reminders due after the given local time.
    static std::vector<std::pair<int64_t, std::string>> Reminders(int64_t localTicks, bool challengeRunning);

    // Analytics payloads.
    static Payload PayloadCosmetic(const std::string& name, const std::string& source);
    static Payload PayloadEndGame(int32_t rewardCoin, int32_t rank, int32_t totalKill);
    static Payload PayloadPlaytimeGame(float playtimeInAGame);
    static Payload PayloadBattle(bool win);
    static Payload PayloadChangeCosmetic();

    static void Describe(Fields<AppController>& f) {
        f.Op("OnSecurePrefsInitialized", &AppController::OnSecurePrefsInitialized);
        f.Op("OpenShop", &AppController::OpenShop);
        f.Op("ShowGDPR", &AppController::ShowGDPR);
        f.Op("SaveToCloud", &AppController::SaveToCloud);
        f.Op("LoadFromCloud", &AppController::LoadFromCloud);
    }

private:
    struct Request : ActionQueue::Action {
        Banner banner;
        bool isComplete = false;
        bool marksNew = false;
        bool started = false;
    };
    void Enqueue(Banner banner, bool marksNew = false);
    void StartBanner(const std::shared_ptr<Request>& request);
    void QueueLook(const std::string& id, const std::string& title, bool mission, bool white);
    Routine WaitForConsentScreen();
    void MigrateMapScene();
    void LoginStreak();
    void RegisterAnalyticsHooks();

    ActionQueue queue;
};

} // namespace bm
