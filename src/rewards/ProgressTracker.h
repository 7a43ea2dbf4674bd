#pragma once
// The player's quests and achievements for the rewards service: settings from
// title data, one local progress record kept in step with the back end's copy,
// increments, claims that the back end judges and pays, and the live-version
// gate. Everything runs on the main thread; every start-up step resolves.
#include "framework/contracts/ServiceModules.h"
#include "framework/contracts/SharedRecords.h"
#include "framework/modules/Module.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bm {

class IBoot;

class ProgressTrackerConfig : public ModuleConfig {
public:
    std::vector<AchievementConfig> achievements;
    std::vector<QuestConfig> quests;
    std::string questNotificationMessageKey = "daily_quest_notification_msg";
    std::string questNotificationDescKey = "daily_quest_notification_desc";
    int32_t minDelayToShowQuestNotification = 300;
    int32_t configSyncFrequencySeconds = 300;
    bool checkLiveVersion = true;
    static void Describe(Fields<ProgressTrackerConfig>& f) {
        f.Inherit<ModuleConfig>();
        f("achievements", &ProgressTrackerConfig::achievements)("quests", &ProgressTrackerConfig::quests);
        f("questNotificationMessageKey", &ProgressTrackerConfig::questNotificationMessageKey);
        f("questNotificationDescKey", &ProgressTrackerConfig::questNotificationDescKey);
        f("minDelayToShowQuestNotification", &ProgressTrackerConfig::minDelayToShowQuestNotification);
        f("configSyncFrequencySeconds", &ProgressTrackerConfig::configSyncFrequencySeconds);
        f("checkLiveVersion", &ProgressTrackerConfig::checkLiveVersion);
    }
};

/// The local record: stored as "ProgressData".
struct ProgressData {
    std::vector<std::shared_ptr<AchievementData>> achievements;
    std::vector<std::shared_ptr<QuestData>> quests;
    static void Describe(Fields<ProgressData>& f) {
        f("achievements", &ProgressData::achievements)("quests", &ProgressData::quests);
    }
    /// MD5 of the compact JSON, in Base64: the change detector the back end speaks.
    std::string CalculateChecksum() const;
};

struct ProgressChecksum {
    std::string md5;
    static void Describe(Fields<ProgressChecksum>& f) { f("md5", &ProgressChecksum::md5); }
};

struct ClaimQuestRequest {
    QuestData data;
    int32_t version = 0;
    std::string bundle;
    static void Describe(Fields<ClaimQuestRequest>& f) {
        f("data", &ClaimQuestRequest::data)("version", &ClaimQuestRequest::version)("bundle",
                                                                                    &ClaimQuestRequest::bundle);
    }
};
struct ClaimAchievementRequest {
    AchievementData data;
    int32_t version = 0;
    std::string bundle;
    static void Describe(Fields<ClaimAchievementRequest>& f) {
        f("data", &ClaimAchievementRequest::data)("version", &ClaimAchievementRequest::version);
        f("bundle", &ClaimAchievementRequest::bundle);
    }
};
struct ClaimQuestRewardResponse {
    int32_t code = 500;
    QuestData quest;
    Wallet wallet;
    static void Describe(Fields<ClaimQuestRewardResponse>& f) {
        f("code", &ClaimQuestRewardResponse::code)("quest", &ClaimQuestRewardResponse::quest);
        f("wallet", &ClaimQuestRewardResponse::wallet);
    }
};
struct ClaimAchievementRewardResponse {
    int32_t code = 500;
    AchievementData achievement;
    Wallet wallet;
    static void Describe(Fields<ClaimAchievementRewardResponse>& f) {
        f("code", &ClaimAchievementRewardResponse::code)("achievement", &ClaimAchievementRewardResponse::achievement);
        f("wallet", &ClaimAchievementRewardResponse::wallet);
    }
};
/// One increment as a record: the item's id and how much to add.
struct IncrementRequest {
    std::string id;
    int32_t amount = 0;
    static void Describe(Fields<IncrementRequest>& f) {
        f("id", &IncrementRequest::id)("amount", &IncrementRequest::amount);
    }
};
struct GetSummaryResponse {
    int32_t totalProgress = 0;
    std::string md5;
    static void Describe(Fields<GetSummaryResponse>& f) {
        f("totalProgress", &GetSummaryResponse::totalProgress)("md5", &GetSummaryResponse::md5);
    }
};
struct GetProgressDataResponse {
    std::vector<AchievementData> achievements;
    std::vector<QuestData> quests;
    int32_t totalProgress = 0;
    std::string md5;
    std::string bundle;
    int32_t version = 0;
    static void Describe(Fields<GetProgressDataResponse>& f) {
        f("achievements", &GetProgressDataResponse::achievements)("quests", &GetProgressDataResponse::quests);
        f("totalProgress", &GetProgressDataResponse::totalProgress)("md5", &GetProgressDataResponse::md5);
        f("bundle", &GetProgressDataResponse::bundle)("version", &GetProgressDataResponse::version);
    }
};
struct UploadProgressResponse {
    int32_t code = 500;
    static void Describe(Fields<UploadProgressResponse>& f) { f("code", &UploadProgressResponse::code); }
};
struct GetVersionResponse {
    int32_t code = 0;
    std::string version;
    static void Describe(Fields<GetVersionResponse>& f) {
        f("code", &GetVersionResponse::code)("version", &GetVersionResponse::version);
    }
};

/// A version text as one number, always with "." as the decimal point; none
/// for anything else ("1.0.0", "", "1,4").
std::optional<double> ParseVersion(const std::string& text);

class ProgressTracker : public BehaviourModule, public IProgressTracker {
public:
    using DependsOn = TypeList<ICloudScriptManager, ICloudConfigManager, IWalletManager>;
    using Config = ProgressTrackerConfig;

    /// What the tracker works with; taken from the application at start-up,
    /// or given directly.
    struct Services {
        ICloudScriptManager* cloudScript = nullptr;
        ICloudConfigManager* cloudConfig = nullptr;
        IWalletManager* wallet = nullptr;
        ISerializator* serializator = nullptr;
        IServerTime* serverTime = nullptr;
        ITimer* timer = nullptr;
        /// Asked at each pause when unset: the game has no such module.
        INotificationsManager* notifications = nullptr;
        /// Resolves when every module of the boot has initialised.
        IPromisePtr<> frameworkReady;
        /// Real seconds since process start.
        std::function<double()> realTime;
        int32_t buildNumber = 0;
        std::string bundleId;
        std::string appVersion;
    };
    /// The start-up with these services and a copy of these settings.
    IPromisePtr<> Start(Services services, const ProgressTrackerConfig& settings);

    IPromisePtr<> SyncConfig();
    IPromisePtr<> SyncData();
    IPromisePtr<> CheckVersion();
    void AutoSync();
    void RestoreData();
    /// The local save: the checksum record, then the progress record.
    void SaveCache();
    void OnPaused();

    const ProgressData* LocalData() const { return localData.get(); }
    const ProgressTrackerConfig& CurrentConfig() const { return config; }
    int32_t CalculateTotalProgress(const ProgressData& data) const;
    std::shared_ptr<AchievementData> FindAchievementData(const std::string& id);
    /// The record and config of a quest; false, with an error line naming what
    /// is missing, unless both exist.
    bool TryGetQuest(const std::string& id, std::shared_ptr<QuestData>& record, std::shared_ptr<QuestConfig>& config);
    bool TryGetAchievement(const std::string& id, std::shared_ptr<AchievementData>& record,
                           std::shared_ptr<AchievementConfig>& config);

    // IProgressTracker
    Event<const Exception&>& OnClaimError() override { return onClaimError; }
    Event<const std::shared_ptr<AchievementData>&>& OnAchievementUpdated() override { return onAchievementUpdated; }
    Event<const std::shared_ptr<QuestData>&>& OnQuestUpdated() override { return onQuestUpdated; }
    IPromisePtr<
        std::vector<std::tuple<std::shared_ptr<AchievementConfig>, std::shared_ptr<AchievementData>, ClaimAction>>>
    GetAchievements() override;
    IPromisePtr<std::vector<std::tuple<std::shared_ptr<QuestConfig>, std::shared_ptr<QuestData>, ClaimAction>>>
    GetQuests() override;
    IPromisePtr<> IncrementAchievement(const std::string& id, int32_t amount) override;
    IPromisePtr<> IncrementQuest(const std::string& id, int32_t amount) override;
    IPromisePtr<> ClaimAchievementReward(const std::string& id) override;
    IPromisePtr<> ClaimQuestReward(const std::string& id) override;
    ProgressItemStatus GetQuestStatus(const std::string& id) override;
    std::shared_ptr<QuestConfig> GetQuestConfig(const std::string& id) override;
    std::shared_ptr<AchievementConfig> GetAchievementConfig(const std::string& id) override;
    TimeSpan GetQuestCooldown(const std::string& id) override;
    ProgressItemStatus GetAchievementStatus(const std::string& id) override;
    void RefreshCredits() override;
    std::pair<int32_t, int32_t> GetQuestProgress(const std::string& id) override;
    std::tuple<int32_t, int32_t, int32_t> GetAchievementProgress(const std::string& id) override;
    bool IsAnyRewardAvailable(bool& quest) override;
    IStatefulEvent<bool>& IsAppLive() override { return isLive; }
    std::shared_ptr<QuestData> FindQuestData(const std::string& id) override;

protected:
    IPromisePtr<> GetInitPromise() override;
    void OnDestroy() override;

private:
    /// Logs which half of a look-up is missing; true when both are there.
    bool FoundBoth(const std::string& kind, const std::string& id, bool hasConfig, bool hasRecord);
    void IncrementLocalQuest(const std::string& id, int32_t amount);
    bool IncrementLocalAchievement(const std::string& id, int32_t amount);
    void UpdateQuest(const std::string& id, const QuestData& record);
    void UpdateAchievement(const std::string& id, const AchievementData& record);
    void Upload(PromisePtr<> done);
    int64_t Now() const;
    void Log(const std::string& message) const;
    void LogError(const std::string& message) const;
    /// Guards callbacks that may arrive after the module is gone.
    template <typename F>
    auto Guarded(F fn) {
        return [life = std::weak_ptr<int>(life), fn = std::move(fn)](auto&&... args) {
            if (!life.expired()) fn(std::forward<decltype(args)>(args)...);
        };
    }

    Event<const Exception&> onClaimError;
    Event<const std::shared_ptr<AchievementData>&> onAchievementUpdated;
    Event<const std::shared_ptr<QuestData>&> onQuestUpdated;
    Services services;
    ProgressTrackerConfig config;
    std::map<std::string, std::shared_ptr<AchievementConfig>> achievementConfigs;
    std::map<std::string, std::shared_ptr<QuestConfig>> questConfigs;
    std::shared_ptr<ProgressData> localData;
    double lastSyncTime = 0;
    bool forceNextSync = false;
    StatefulEvent<bool> isLive{false};
    EventToken pausedToken;
    IBoot* boot = nullptr;
    std::shared_ptr<int> life = std::make_shared<int>(0);
};

} // namespace bm
