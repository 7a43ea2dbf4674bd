/*
 * Reconciles one local record of quests and achievements with the back end's copy, and answers
 * queries, increments and claims from it. Start chains settings, record and version check, and
 * AutoSync then repeats that chain on a timer. The settings land in two maps keyed by id that the
 * queries join with localData, so SyncConfig has to run before a record can be judged. Increments
 * change localData at once and then ask for a sync, while a claim sends the record away and
 * replaces it with the one in the answer. Callbacks wrapped in Guarded do nothing once OnDestroy
 * has reset life.
 */
#include "rewards/ProgressTracker.h"

#include "engine/core/Crypto.h"
#include "engine/core/Encoding.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Time.h"
#include "framework/app/App.h"
#include "framework/app/AppBoot.h"

#include <charconv>
#include <fmt/format.h>

namespace bm {

// The digest covers the serialised text, so a changed value, another order of the same records or
// a change to what Describe lists gives a different checksum. SyncData compares it with the back
// end's, and Upload sends it along.
std::string ProgressData::CalculateChecksum() const {
    std::string json = ToJson(*this);
    return Base64Encode(Md5(ByteView(reinterpret_cast<const uint8_t*>(json.data()), json.size())));
}

std::optional<double> ParseVersion(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale, so the device language cannot change the decimal point. The
    // whole text must be consumed: "1.4" gives 1.4, while "1.0.0" stops at the second dot and
    // "1e3" at the letter, and both give none.
    auto [at, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

namespace {
// Decimal codes and transport names: what a failed claim reports.
Exception ClaimError(CloudScriptResponseCode code, bool hasRecord, int32_t recordCode) {
    // The transport result is judged first, because the record code means something only in an
    // answer that arrived. A transport code of OK with record code 409 gives the text "409".
    if (code != CloudScriptResponseCode::OK) return MakeException(ToString(code));
    if (!hasRecord) return MakeException("Invalid response");
    return MakeException(std::to_string(recordCode));
}
} // namespace

// Collects the services from the application and hands them to Start. The pause subscription is
// made before the settings are checked, so a pause can arrive while localData is still null;
// OnPaused and SaveCache both allow for that.
IPromisePtr<> ProgressTracker::GetInitPromise() {
    IApp* app = App();
    Services s;
    s.cloudScript = app->GetModule<ICloudScriptManager>();
    s.cloudConfig = app->GetModule<ICloudConfigManager>();
    s.wallet = app->GetModule<IWalletManager>();
    s.serializator = app->Serializator();
    s.serverTime = app->ServerTime();
    s.timer = app->Timer();
    s.frameworkReady = app->Ready();
    if (auto* bootConfig = Resources::Load<BootConfig>("Configs/BootConfig")) s.buildNumber = bootConfig->buildNumber;
    s.bundleId = DeviceInfo::ApplicationId();
    s.appVersion = DeviceInfo::Version();
    boot = app->Boot();
    if (boot) pausedToken = boot->OnPaused().Subscribe(this, [this] { OnPaused(); });
    auto* settings = GetModuleConfig<ProgressTrackerConfig>();
    if (!settings) return Promise<>::Rejected(MakeException("The progress tracker has no settings"));
    return Start(std::move(s), *settings);
}

IPromisePtr<> ProgressTracker::Start(Services s, const ProgressTrackerConfig& settings) {
    services = std::move(s);
    if (!services.realTime) services.realTime = [] { return Time::RealTimeSinceStartup(); };
    FromJson(config, ToJson(settings)); // a private copy: title data never changes the settings asset
    // Without the version check the gate opens right away; with it the gate stays shut until
    // CheckVersion has an outcome.
    isLive.SetValue(!config.checkLiveVersion);
    auto ready = Promise<>::Create();
    // The stored record is read only after the settings have loaded, because a first run creates
    // its achievements and quests from them.
    SyncConfig()->Done(Guarded([this, ready] {
        std::shared_ptr<ProgressData> stored;
        if (services.serializator) {
            // A record that does not parse counts as a first run.
            try {
                stored = services.serializator->Deserialize<ProgressData>();
            } catch (const std::exception& e) {
                LogError(std::string("Stored progress unreadable: ") + e.what());
                stored = nullptr;
            }
        }
        if (stored) {
            localData = stored;
        } else {
            localData = std::make_shared<ProgressData>();
            for (auto& a : config.achievements) localData->achievements.push_back(a.CreateAchievement());
            for (auto& q : config.quests) localData->quests.push_back(q.CreateQuest());
            // A first run syncs once more when the framework is ready, so that progress kept by
            // the back end can still replace the fresh record.
            if (services.frameworkReady) services.frameworkReady->Done(Guarded([this] { RestoreData(); }));
        }
        SyncData()->Done(Guarded([this, ready] {
            CheckVersion()->Done(Guarded([this, ready] {
                // Start-up does not wait for the round that AutoSync begins here; the promise
                // resolves right after the call.
                AutoSync();
                ready->Resolve();
            }));
        }));
    }));
    return ready;
}

void ProgressTracker::OnDestroy() {
    // The pause subscription is tied to the tracker and falls silent with it;
    // at the end of the program the boot may already be gone.
    boot = nullptr;
    // This is the only strong reference, so dropping it expires the weak pointer in each guarded
    // callback.
    life.reset();
}

// Loads title data into config and rebuilds both maps from it. Success and failure take the same
// path, so the promise resolves either way and the settings in hand stay usable. The maps get new
// objects on each rebuild: a config pointer handed out earlier keeps its old values.
IPromisePtr<> ProgressTracker::SyncConfig() {
    auto done = Promise<>::Create();
    auto rebuild = Guarded([this, done] {
        questConfigs.clear();
        achievementConfigs.clear();
        for (auto& q : config.quests) {
            // The first entry with an id wins, and a later duplicate is left out of the map.
            if (questConfigs.count(q.id))
                LogError("Multiple quests with same id: " + q.id);
            else
                questConfigs[q.id] = std::make_shared<QuestConfig>(q);
        }
        for (auto& a : config.achievements) {
            if (achievementConfigs.count(a.id))
                LogError("Multiple achievement with same id: " + a.id);
            else
                achievementConfigs[a.id] = std::make_shared<AchievementConfig>(a);
        }
        done->Resolve();
    });
    if (!services.cloudConfig) {
        rebuild();
        return done;
    }
    auto load = services.cloudConfig->LoadConfig(config);
    load->Done(rebuild);
    load->Catch([rebuild](const Exception&) { rebuild(); });
    return done;
}

// Compares a small summary first and moves the full record only when the checksums differ.
// Failures resolve the promise as well, so start-up and AutoSync carry on with the local record.
IPromisePtr<> ProgressTracker::SyncData() {
    // Unless forced, a call less than 3 seconds after the last sync resolves without doing
    // anything: after a sync at 10.0, a call at 12.5 is dropped and one at 13.0 goes through.
    // lastSyncTime starts at 0, so the same holds for the first 3 seconds of the process. Changes
    // made meanwhile wait in localData for a later sync.
    double now = services.realTime();
    // A restore must not be skipped by the spacing rule, however early it comes.
    if (!forceNextSync && now - lastSyncTime < 3.0) return Promise<>::Resolved();
    forceNextSync = false;
    lastSyncTime = now;
    // Adds records for items that the settings have gained since the record was made. It has to
    // come before the summary is compared, so that the new items count in the checksum and the
    // total.
    for (auto& q : config.quests)
        if (q.autoStart && !FindQuestData(q.id)) localData->quests.push_back(q.CreateQuest());
    for (auto& a : config.achievements)
        if (!FindAchievementData(a.id)) localData->achievements.push_back(a.CreateAchievement());

    auto done = Promise<>::Create();
    auto failed = [this, done](const Exception& e) {
        LogError("SyncData error: " + ExceptionMessage(e));
        done->Resolve();
    };
    auto summary = services.cloudScript->ExecuteCloudScript<GetSummaryResponse>("GetProgressSummary");
    summary->Catch(failed);
    summary->Done(Guarded([this, done, failed](const std::pair<GetSummaryResponse, CloudScriptResponseCode>& answer) {
        // An error code or an equal checksum ends the sync with nothing moved in either direction.
        if (answer.second != CloudScriptResponseCode::OK || localData->CalculateChecksum() == answer.first.md5) {
            done->Resolve();
            return;
        }
        // The totals are widened to 64 bits so that the subtraction cannot overflow. A local lead
        // of more than 1 uploads, and so does a cloud total of 0; anything else asks for the
        // download. Local 43 against cloud 41 uploads, while 43 against 50 downloads.
        int64_t local = CalculateTotalProgress(*localData), cloud = answer.first.totalProgress;
        if (local - cloud > 1 || cloud == 0) {
            Upload(done);
            return;
        }
        Log("Getting progress from cloud...");
        auto download = services.cloudScript->ExecuteCloudScript<GetProgressDataResponse>("GetProgress");
        download->Catch(failed);
        download->Done(Guarded([this, done](const std::pair<GetProgressDataResponse, CloudScriptResponseCode>& got) {
            if (got.second == CloudScriptResponseCode::OK) {
                // The copy is built apart and swapped in whole, so no reader meets a half-filled
                // record. Item pointers handed out before the swap still refer to the old record,
                // and the swap raises no update event.
                auto copy = std::make_shared<ProgressData>();
                for (auto& a : got.first.achievements)
                    copy->achievements.push_back(std::make_shared<AchievementData>(a));
                for (auto& q : got.first.quests) copy->quests.push_back(std::make_shared<QuestData>(q));
                // Against the local total as it stands now: increments made
                // while the download was on its way must not be lost.
                if (CalculateTotalProgress(*copy) >= CalculateTotalProgress(*localData)) {
                    Log("Downloaded progress from cloud");
                    localData = copy;
                }
            }
            done->Resolve();
        }));
    }));
    return done;
}

// Packs the record by value, so an increment made while the call is under way does not alter what
// was sent; a later sync finds the checksums apart. Every outcome handled here resolves `done`,
// because the caller of SyncData waits on it, and a failed upload leaves localData as it was.
void ProgressTracker::Upload(PromisePtr<> done) {
    GetProgressDataResponse record;
    record.version = services.buildNumber;
    record.bundle = services.bundleId;
    for (auto& a : localData->achievements) record.achievements.push_back(*a);
    for (auto& q : localData->quests) record.quests.push_back(*q);
    record.md5 = localData->CalculateChecksum();
    record.totalProgress = CalculateTotalProgress(*localData);
    auto sent = services.cloudScript->ExecuteCloudScript<UploadProgressResponse>("UploadProgress", SaveFields(record));
    sent->Catch([this, done](const Exception& e) {
        LogError("SyncData error: " + ExceptionMessage(e));
        done->Resolve();
    });
    sent->Done(Guarded([this, done](const std::pair<UploadProgressResponse, CloudScriptResponseCode>& answer) {
        // A refusal by the back end arrives as a record code, not a transport error.
        if (answer.second != CloudScriptResponseCode::OK)
            Log(fmt::format("Uploaded local progress to cloud failed: {0}", ToString(answer.second)));
        else if (answer.first.code != 200)
            Log(fmt::format("Uploaded local progress to cloud failed: {0}", answer.first.code));
        else
            Log("Uploaded local progress to cloud");
        done->Resolve();
    }));
}

// Sets the live gate from the back end's answer. A failed call or an error code shuts it, while an
// answer with a record code other than 200, or with a version that ParseVersion turns down, opens
// it.
IPromisePtr<> ProgressTracker::CheckVersion() {
    if (!config.checkLiveVersion) {
        // Title data may switch the check off after the gate started shut.
        if (!isLive.Value()) isLive.SetValue(true);
        return Promise<>::Resolved();
    }
    auto done = Promise<>::Create();
    Node args = Node::MakeMap();
    args.Set("bundleId", services.bundleId);
    auto asked = services.cloudScript->ExecuteCloudScript<GetVersionResponse>("GetVersion", args);
    asked->Catch([this, done](const Exception&) {
        isLive.SetValue(false);
        done->Resolve();
    });
    asked->Done(Guarded([this, done](const std::pair<GetVersionResponse, CloudScriptResponseCode>& answer) {
        if (answer.second != CloudScriptResponseCode::OK) {
            isLive.SetValue(false);
        } else {
            auto live = ParseVersion(answer.first.version), app = ParseVersion(services.appVersion);
            if (answer.first.code == 200 && live && app) {
                Log::Info(
                    fmt::format("Live version: {0}, App version: {1}", answer.first.version, services.appVersion));
                // An app at or below the live version passes: with 1.4 live, app 1.3 opens the
                // gate and app 1.5 shuts it.
                isLive.SetValue(*app <= *live);
            } else {
                isLive.SetValue(true);
            }
        }
        done->Resolve();
    }));
    return done;
}

// Runs one round and arms the timer only at its end, so the waiting time counts from there and the
// rounds of this chain never overlap. A frequency of 0 skips the round altogether, and a negative
// one gives a single round without a repeat. The value is read again after the settings load, so
// title data can change the pace or stop the chain.
void ProgressTracker::AutoSync() {
    if (config.configSyncFrequencySeconds == 0) return;
    SyncConfig()->Done(Guarded([this] {
        SyncData()->Done(Guarded([this] {
            CheckVersion()->Done(Guarded([this] {
                Log("AutoSync completed");
                if (config.configSyncFrequencySeconds <= 0 || !services.timer) return;
                services.timer->WaitForUnscaled(static_cast<float>(config.configSyncFrequencySeconds))
                    ->Done(Guarded([this] { AutoSync(); }));
            }));
        }));
    }));
}

void ProgressTracker::RestoreData() {
    lastSyncTime = 0;
    // Resetting the time is not enough by itself: 2.0 seconds after process start, 2.0 - 0 is
    // still within the 3-second spacing.
    forceNextSync = true;
    SyncData();
}

void ProgressTracker::SaveCache() {
    // Before Start has set localData there is nothing to save, so a pause during start-up leaves
    // the stored record alone.
    if (!localData || !services.serializator) return;
    services.serializator->Serialize(ProgressChecksum{localData->CalculateChecksum()});
    services.serializator->Serialize(*localData);
}

// Schedules a notification for quests on cooldown, then saves. The save comes last and does not
// depend on a notifications module being there.
void ProgressTracker::OnPaused() {
    INotificationsManager* notifications = services.notifications;
    if (!notifications && App()) notifications = App()->GetModule<INotificationsManager>();
    if (notifications && localData)
        for (auto& q : localData->quests) {
            auto c = GetQuestConfig(q->id);
            if (!c || q->GetStatus(*c, Now()) != ProgressItemStatus::OnCooldown) continue;
            // Remaining seconds until the unlock. With a minimum of 300, a quest with 301 seconds
            // left is scheduled and one with 300 is not.
            int64_t left = q->unlockTimestamp - Now();
            if (left > config.minDelayToShowQuestNotification)
                notifications->ScheduleDefault(config.questNotificationMessageKey, config.questNotificationDescKey,
                                               left);
        }
    SaveCache();
}

// Reduces a record to one number that tells which side is further on. Achievement steps at 5
// claimed and 2 unclaimed give 7 + 3; a quest at 3 with two completions of target 10 gives 3 + 20
// + 10 = 33, so the total is 43. The constants 1 and 10 make an item count even before it has
// progress.
int32_t ProgressTracker::CalculateTotalProgress(const ProgressData& data) const {
    // Summed without signed overflow; wraps as the back end's 32-bit sum does.
    uint32_t total = 0;
    for (auto& a : data.achievements)
        for (auto& step : a->steps) total += static_cast<uint32_t>(step.progress) + (step.rewardClaimed ? 1u : 0u) + 1u;
    for (auto& q : data.quests) {
        auto it = questConfigs.find(q->id);
        // A quest without settings has no known target and adds nothing, so the same record can
        // give another total after SyncConfig.
        if (it == questConfigs.end()) continue;
        total += static_cast<uint32_t>(q->progress) +
                 static_cast<uint32_t>(q->completedTimesAmount) * static_cast<uint32_t>(it->second->targetAmount) + 10u;
    }
    return static_cast<int32_t>(total);
}

// Cooldowns are judged in seconds of server time; the local wall clock is used only when no such
// service was given.
int64_t ProgressTracker::Now() const {
    if (services.serverTime) return services.serverTime->Now().Value();
    return WallClock::UnixSeconds();
}

// Returns the shared record itself, so a change made through the pointer is a change to localData.
// Null means an unknown id or that no record has been set up yet.
std::shared_ptr<QuestData> ProgressTracker::FindQuestData(const std::string& id) {
    if (!localData) return nullptr;
    for (auto& q : localData->quests)
        if (q->id == id) return q;
    return nullptr;
}

std::shared_ptr<AchievementData> ProgressTracker::FindAchievementData(const std::string& id) {
    if (!localData) return nullptr;
    for (auto& a : localData->achievements)
        if (a->id == id) return a;
    return nullptr;
}

std::shared_ptr<QuestConfig> ProgressTracker::GetQuestConfig(const std::string& id) {
    auto it = questConfigs.find(id);
    return it == questConfigs.end() ? nullptr : it->second;
}

std::shared_ptr<AchievementConfig> ProgressTracker::GetAchievementConfig(const std::string& id) {
    auto it = achievementConfigs.find(id);
    return it == achievementConfigs.end() ? nullptr : it->second;
}

bool ProgressTracker::FoundBoth(const std::string& kind, const std::string& id, bool hasConfig, bool hasRecord) {
    // A missing config is reported ahead of a missing record, so one look-up logs at most one
    // line.
    if (!hasConfig)
        LogError("Cannot find " + kind + " config with id '" + id + "'!");
    else if (!hasRecord)
        LogError("Cannot find " + kind + " data with id '" + id + "'!");
    return hasConfig && hasRecord;
}

bool ProgressTracker::TryGetQuest(const std::string& id, std::shared_ptr<QuestData>& record,
                                  std::shared_ptr<QuestConfig>& config) {
    // Both out parameters are overwritten even when the result is false, and either may then be
    // null.
    config = GetQuestConfig(id);
    record = FindQuestData(id);
    return FoundBoth("Quest", id, config != nullptr, record != nullptr);
}

bool ProgressTracker::TryGetAchievement(const std::string& id, std::shared_ptr<AchievementData>& record,
                                        std::shared_ptr<AchievementConfig>& config) {
    config = GetAchievementConfig(id);
    record = FindAchievementData(id);
    return FoundBoth("Achievement", id, config != nullptr, record != nullptr);
}

IPromisePtr<std::vector<std::tuple<std::shared_ptr<AchievementConfig>, std::shared_ptr<AchievementData>, ClaimAction>>>
ProgressTracker::GetAchievements() {
    // Records without settings are left out. The claim action keeps the id and not the record, so
    // it looks up the current record even after an update or a download has replaced this one.
    std::vector<std::tuple<std::shared_ptr<AchievementConfig>, std::shared_ptr<AchievementData>, ClaimAction>> out;
    if (localData)
        for (auto& a : localData->achievements)
            if (auto c = GetAchievementConfig(a->id))
                out.emplace_back(c, a, [this, id = a->id] { return ClaimAchievementReward(id); });
    return Promise<decltype(out)>::Resolved(std::move(out));
}

IPromisePtr<std::vector<std::tuple<std::shared_ptr<QuestConfig>, std::shared_ptr<QuestData>, ClaimAction>>>
ProgressTracker::GetQuests() {
    std::vector<std::tuple<std::shared_ptr<QuestConfig>, std::shared_ptr<QuestData>, ClaimAction>> out;
    if (localData)
        for (auto& q : localData->quests)
            if (auto c = GetQuestConfig(q->id))
                out.emplace_back(c, q, [this, id = q->id] { return ClaimQuestReward(id); });
    return Promise<decltype(out)>::Resolved(std::move(out));
}

// Rejects only for an id without a record. An increment refused for its amount, status or missing
// config still resolves, and the sync that follows is not waited for.
IPromisePtr<> ProgressTracker::IncrementQuest(const std::string& id, int32_t amount) {
    if (!FindQuestData(id)) return Promise<>::Rejected(MakeException(id));
    IncrementLocalQuest(id, amount);
    SyncData();
    return Promise<>::Resolved();
}

IPromisePtr<> ProgressTracker::IncrementAchievement(const std::string& id, int32_t amount) {
    if (!FindAchievementData(id)) return Promise<>::Rejected(MakeException(id));
    IncrementLocalAchievement(id, amount);
    SyncData();
    return Promise<>::Resolved();
}

// The record must exist, which IncrementQuest checks before it calls.
void ProgressTracker::IncrementLocalQuest(const std::string& id, int32_t amount) {
    if (amount <= 0) return;
    auto config = GetQuestConfig(id);
    auto record = FindQuestData(id);
    if (!config) {
        LogError("Cannot increment quest with id '" + id + "'! Doesn't exist");
        return;
    }
    ProgressItemStatus status = record->GetStatus(*config, Now());
    if (status != ProgressItemStatus::Active) {
        LogError(fmt::format("Cannot increment quest with id '{0}'! Current status is {1}", id, ToString(status)));
        return;
    }
    // Added in 64 bits and capped at the target, so a large amount cannot overflow: 8 + 5 against
    // a target of 10 stores 10.
    int64_t sum = static_cast<int64_t>(record->progress) + amount;
    record->progress = static_cast<int32_t>(std::min<int64_t>(sum, config->targetAmount));
    onQuestUpdated.Raise(record);
}

// Fills the current step and, where the settings allow overshoot, carries the rest into the
// following ones. With targets 10 and 25, 8 in hand and 5 added, the first step is set to 10 and
// the remaining 3 is added to the second step's progress. The result is false, and no event is
// raised, for an amount of 0 or less or a missing record or config.
bool ProgressTracker::IncrementLocalAchievement(const std::string& id, int32_t amount) {
    if (amount <= 0) return false;
    std::shared_ptr<AchievementData> record;
    std::shared_ptr<AchievementConfig> config;
    if (!TryGetAchievement(id, record, config)) return false;
    const auto& steps = config->Steps();
    int64_t add = amount;
    while (record->currentStep >= 0 && static_cast<size_t>(record->currentStep) < steps.size()) {
        AchievementData::Step* step = record->GetCurrentStep();
        if (!step) break;
        int64_t target = steps[static_cast<size_t>(record->currentStep)].targetAmount;
        int64_t progress = static_cast<int64_t>(step->progress) + add;
        if (progress < target) {
            step->progress = static_cast<int32_t>(progress);
            break;
        }
        step->progress = static_cast<int32_t>(target);
        // A step that is filled exactly, that is the last one or whose config forbids overshoot
        // ends the loop. currentStep then stays on the filled step, and any amount beyond the
        // target is dropped.
        int64_t overshoot = progress - target;
        if (overshoot <= 0 || !config->allowOvershoot || static_cast<size_t>(record->currentStep) + 1 >= steps.size())
            break;
        record->currentStep++;
        // The record may hold fewer steps than the settings. A step is appended with its start
        // amount only when the index has just reached the end of the list; one that is already
        // there keeps its progress.
        if (static_cast<size_t>(record->currentStep) == record->steps.size())
            record->steps.push_back({false, steps[static_cast<size_t>(record->currentStep)].startAmount});
        add = overshoot;
    }
    onAchievementUpdated.Raise(record);
    return true;
}

// Puts a new object in the slot instead of changing the old one, so pointers from earlier look-ups
// keep the earlier state and listeners receive the new one. An id that is not in the record is
// ignored. Returning right after the event also means the loop never continues over a list that a
// listener has changed.
void ProgressTracker::UpdateQuest(const std::string& id, const QuestData& replacement) {
    if (!localData) return;
    for (auto& q : localData->quests)
        if (q->id == id) {
            q = std::make_shared<QuestData>(replacement);
            onQuestUpdated.Raise(q);
            return;
        }
}

void ProgressTracker::UpdateAchievement(const std::string& id, const AchievementData& replacement) {
    if (!localData) return;
    for (auto& a : localData->achievements)
        if (a->id == id) {
            a = std::make_shared<AchievementData>(replacement);
            onAchievementUpdated.Raise(a);
            return;
        }
}

// Nothing is marked as claimed locally: the back end judges the copy sent, and only its answer
// replaces the quest. After a refusal or a failed call localData is unchanged. An unknown id is
// rejected at once, without onClaimError.
IPromisePtr<> ProgressTracker::ClaimQuestReward(const std::string& id) {
    auto record = FindQuestData(id);
    if (!record) return Promise<>::Rejected(MakeException(id));
    ClaimQuestRequest request{*record, services.buildNumber, services.bundleId};
    auto result = Promise<>::Create();
    auto call = services.cloudScript->ExecuteCloudScript<ClaimQuestRewardResponse>("ClaimQuestReward",
                                                                                   SaveFields(request), true, false);
    // Captures only the promise and not the tracker, so it needs no guard.
    call->Catch([result](const Exception& e) { result->Reject(e); });
    call->Done(Guarded([this, id, result](const std::pair<ClaimQuestRewardResponse, CloudScriptResponseCode>& answer) {
        if (answer.second == CloudScriptResponseCode::OK && answer.first.code == 200) {
            // The wallet is called before the quest is replaced, so that call has been made by the
            // time onQuestUpdated reaches its listeners.
            if (services.wallet) services.wallet->ForceRefresh(answer.first.wallet.rubyCredits);
            UpdateQuest(id, answer.first.quest);
            result->Resolve();
        } else {
            result->Reject(ClaimError(answer.second, true, answer.first.code));
        }
    }));
    // Transport errors and refusals both reject `result`, so this one handler reports either kind
    // through onClaimError.
    return result->Then({}, Guarded([this](const Exception& e) { onClaimError.Raise(e); }));
}

// Follows the same steps as ClaimQuestReward with the achievement's own request and response
// types, so a change to the claim rules belongs in both.
IPromisePtr<> ProgressTracker::ClaimAchievementReward(const std::string& id) {
    auto record = FindAchievementData(id);
    if (!record) return Promise<>::Rejected(MakeException(id));
    ClaimAchievementRequest request{*record, services.buildNumber, services.bundleId};
    auto result = Promise<>::Create();
    auto call = services.cloudScript->ExecuteCloudScript<ClaimAchievementRewardResponse>(
        "ClaimAchievementReward", SaveFields(request), true, false);
    call->Catch([result](const Exception& e) { result->Reject(e); });
    call->Done(
        Guarded([this, id, result](const std::pair<ClaimAchievementRewardResponse, CloudScriptResponseCode>& answer) {
            if (answer.second == CloudScriptResponseCode::OK && answer.first.code == 200) {
                if (services.wallet) services.wallet->ForceRefresh(answer.first.wallet.rubyCredits);
                UpdateAchievement(id, answer.first.achievement);
                result->Resolve();
            } else {
                result->Reject(ClaimError(answer.second, true, answer.first.code));
            }
        }));
    return result->Then({}, Guarded([this](const Exception& e) { onClaimError.Raise(e); }));
}

// Obsolete also stands for an id whose config or record is missing, so callers need no separate
// check.
ProgressItemStatus ProgressTracker::GetQuestStatus(const std::string& id) {
    auto config = GetQuestConfig(id);
    auto record = FindQuestData(id);
    return config && record ? record->GetStatus(*config, Now()) : ProgressItemStatus::Obsolete;
}

ProgressItemStatus ProgressTracker::GetAchievementStatus(const std::string& id) {
    auto config = GetAchievementConfig(id);
    auto record = FindAchievementData(id);
    return config && record ? record->GetStatus(*config) : ProgressItemStatus::Obsolete;
}

TimeSpan ProgressTracker::GetQuestCooldown(const std::string& id) {
    auto config = GetQuestConfig(id);
    auto record = FindQuestData(id);
    if (!config || !record) return 0;
    int64_t now = Now();
    // The difference is in seconds and is converted to ticks: an unlock at 1000 seen at 940 gives
    // 60 * TicksPerSecond. A time already reached gives 0, never a negative span.
    return now < record->unlockTimestamp ? (record->unlockTimestamp - now) * WallClock::TicksPerSecond : 0;
}

void ProgressTracker::RefreshCredits() {
    if (services.wallet) services.wallet->Refresh();
}

std::pair<int32_t, int32_t> ProgressTracker::GetQuestProgress(const std::string& id) {
    auto config = GetQuestConfig(id);
    auto record = FindQuestData(id);
    // -1 marks a missing config or record and cannot be confused with a quest that stands at 0.
    if (!config || !record) return {-1, -1};
    return {record->progress, config->targetAmount};
}

std::tuple<int32_t, int32_t, int32_t> ProgressTracker::GetAchievementProgress(const std::string& id) {
    auto config = GetAchievementConfig(id);
    auto record = FindAchievementData(id);
    if (!config || !record) return {-1, -1, -1};
    // The current step's own count, even while an earlier step's reward waits
    // (the record's progress query answers for that one).
    if (record->InRange(*config)) {
        size_t step = static_cast<size_t>(record->currentStep);
        return {record->steps[step].progress, config->Steps()[step].targetAmount, record->currentStep};
    }
    // Outside the range of steps the last target serves as both count and goal, so a final target
    // of 25 reads as 25 of 25. Settings without steps give 0 of 0.
    int32_t last = config->Steps().empty() ? 0 : config->Steps().back().targetAmount;
    return {last, last, record->currentStep};
}

// Quests are searched first, and the search stops at the first completed item. `quest` is true
// only when that item is a quest; a true result with `quest` false means that an achievement is
// waiting.
bool ProgressTracker::IsAnyRewardAvailable(bool& quest) {
    quest = false;
    if (!localData) return false;
    for (auto& q : localData->quests)
        if (auto c = GetQuestConfig(q->id); c && q->GetStatus(*c, Now()) == ProgressItemStatus::Completed) {
            quest = true;
            return true;
        }
    for (auto& a : localData->achievements)
        if (auto c = GetAchievementConfig(a->id); c && a->GetStatus(*c) == ProgressItemStatus::Completed) return true;
    return false;
}

void ProgressTracker::Log(const std::string& message) const {
    if (config.enableDebugLog) Log::Info("PROGRESS TRACKER: " + message);
}

// Errors obey the same switch as ordinary lines: with enableDebugLog off, neither is written.
void ProgressTracker::LogError(const std::string& message) const {
    if (config.enableDebugLog) Log::Error("PROGRESS TRACKER: " + message);
}

} // namespace bm
