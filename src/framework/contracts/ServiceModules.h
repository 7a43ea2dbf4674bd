/*
 * Gives callers typed operations over untyped virtual ones: a template turns its T into a TypeId,
 * calls the one virtual that a module overrides, and converts the answer back into T. Work that
 * has to wait returns a promise. Failure can arrive as a rejection, but also as a resolved result
 * code, null record or default value, so a caller has to handle both. Contracts that are modules
 * derive virtually from IModule, so one class can implement several of them and still have a
 * single IModule base. The interfaces hold no fields; the lambdas in the templates carry what a
 * later answer needs.
 */
#pragma once
// The contracts of the other service modules: cloud back end, ads, analytics
// and attribution, progress tracker, wallet and offer walls, privacy, rate-us,
// notifications and sound. Same conventions as the core services: generic
// operations are one type-erased virtual each behind a template of the
// operation's name; "any value" is a Node.
#include "engine/core/Log.h"
#include "framework/contracts/ServiceInterfaces.h"
#include "framework/contracts/SharedRecords.h"
#include "framework/util/BigNumber.h"

#include <tuple>

namespace bm {

enum class RewardedShowResult : int32_t { Success = 0, NotReady = 1, Canceled = 2, Error = 3 };
enum class AdBannerPosition : int32_t { Top = 0, Bottom = 1 };
enum class CloudActionResult : int32_t {
    Success = 0,
    AccountNotFound = 1,
    ServiceUnavailable = 2,
    UnknownError = 3,
    Timeout = 4,
    NewAccountCreated = 5
};
enum class SetDisplayNameResult : int32_t { Success = 0, InvalidName = 1, UnknownError = 2, Timeout = 3 };
// These numbers resemble HTTP statuses but have meanings of their own: 405 is a missing cloud
// function and 501 an unreadable answer. InvalidJson is also set on this side, by
// ExecuteCloudScript, when the text does not fit the requested type.
enum class CloudScriptResponseCode : int32_t {
    OK = 200,
    CloudFunctionNotFound = 405,
    ScriptException = 500,
    BadRequest = 400,
    EmptyResponse = 404,
    InvalidJson = 501,
    NotLoggedIn = 403,
    NoInternet = 502
};
enum class SoundType : int32_t { SFX = 0, Music = 1 };

std::string ToString(RewardedShowResult v);
std::string ToString(AdBannerPosition v);
std::string ToString(CloudActionResult v);
std::string ToString(SetDisplayNameResult v);
std::string ToString(CloudScriptResponseCode v);
std::string ToString(SoundType v);

struct RewardedAdErrorArgs {
    std::string placementId;
    std::string errorType;
    std::string errorMessage;
};

/// The answer of server functions that report only a status; 200 is success.
struct CloudScriptResponse {
    // Starts at 0, which is not the success value, so an answer without a code does not read as a
    // success. A plain integer also holds codes that CloudScriptResponseCode does not list.
    int32_t code = 0;
    std::string error;
    static void Describe(Fields<CloudScriptResponse>& f) {
        f("code", &CloudScriptResponse::code)("error", &CloudScriptResponse::error);
    }
};

// AccessToken and Id are plain values, while the other three are promises of their own. A profile
// can therefore be passed around before its mail address, name or picture has arrived.
struct FacebookProfile {
    std::string AccessToken;
    std::string Id;
    IPromisePtr<std::string> Email;
    IPromisePtr<std::string> Name;
    IPromisePtr<TexturePtr> Avatar;
};
using FacebookProfilePtr = std::shared_ptr<FacebookProfile>;

struct FacebookAuthResult {
    std::string Error;
    // False until set, with a null Profile beside it, so a default-made result reads as a failed
    // login.
    bool Success = false;
    FacebookProfilePtr Profile;
};

/// One pooled leaderboard row. Rows are never returned by their boards; a row
/// disposed before its picture arrived lets go of the picture when it comes.
class LeaderboardPlayerEntry : public pools::BasePooled {
public:
    int64_t Position = 0;
    std::string DisplayName;
    BigNumber Score;
    IPromisePtr<TexturePtr> Avatar;
    Ref<Sprite> ValueIcon;

    void Dispose() override;

protected:
    // Going back to the pool runs the same clean-up as an explicit Dispose. A row that is disposed
    // first and returned later goes through it twice, so Dispose has to tolerate a second run.
    void OnReturnedToPool() override { Dispose(); }
};

// ---- cloud back end ----------------------------------------------------------

class ICloudProfile {
public:
    virtual ~ICloudProfile() = default;
    virtual std::string Id() const = 0;
    virtual std::string DisplayName() const = 0;
    virtual FacebookProfilePtr GetFacebookProfile() const = 0;
    virtual IPromisePtr<TexturePtr> Avatar() = 0;
    virtual void UnlinkFacebookProfile() = 0;
    virtual bool LinkedToFacebook() = 0;
    virtual void LinkFacebookProfile(FacebookProfilePtr facebookProfile) = 0;
};

/// A cloud save record; no class implements it.
class ICloudSave {
public:
    virtual ~ICloudSave() = default;
    virtual std::vector<std::pair<std::string, std::string>> GetValuesDescription() = 0;
    virtual int64_t SaveTimestamp() const = 0;
};

// The save-data operations come in pairs of one name: a virtual taking a TypeId and a template
// taking T. A class that overrides the virtual hides the template of that name, as C++ name lookup
// stops at the derived class, so typed calls go through a reference or pointer to this interface.
class ICloudAuthentication : public virtual IModule {
public:
    /// The base address of the rewards service's web interface.
    virtual std::string Host() const = 0;
    /// A store identifier to open; declared for the offer windows.
    virtual Event<const std::string&>& OnAppRedirectionReceived() = 0;
    virtual Event<>& OnLogin() = 0;
    virtual Event<>& OnLoginAttempt() = 0;
    virtual Event<>& OnLogout() = 0;
    virtual Event<>& OnUserOpenedWebInterface() = 0;
    virtual Event<ICloudProfile&>& OnProfileChanged() = 0;
    virtual bool LoggedIn() const = 0;
    virtual IStatefulEvent<bool>& Connected() = 0;
    virtual IPromisePtr<SetDisplayNameResult> SetDisplayName(const std::string& name) = 0;
    virtual ICloudProfile* Profile() = 0;
    // Resolving does not mean being logged in: Timeout or AccountNotFound can be the resolved
    // value. Test the result as well as handling a rejection.
    virtual IPromisePtr<CloudActionResult> Login() = 0;
    virtual IPromisePtr<CloudActionResult> LoginWithDeviceId() = 0;
    virtual IPromisePtr<> UploadData(const std::string& key, const std::string& data) = 0;
    virtual IPromisePtr<std::string> GetData(const std::string& key) = 0;
    virtual IPromisePtr<std::shared_ptr<ICloudSave>> DownloadSaveData(const TypeId& type) = 0;
    virtual IPromisePtr<> UploadSaveData(const TypeId& type, const ICloudSave& data) = 0;
    virtual IPromisePtr<std::shared_ptr<ICloudSave>>
    GetSaveData(const TypeId& type, std::function<std::shared_ptr<ICloudSave>()> defaultSaveData) = 0;
    /// Runs callback once logged in; otherwise rejects promiseToReject.
    virtual void CheckLoginThen(std::function<void()> callback, std::function<void(Exception)> rejectPromise) = 0;
    virtual void Logout() = 0;
    virtual void ProcessExternalLogin(const Node& payload, PromisePtr<CloudActionResult> promise) = 0;
    virtual void NotifyAboutDisconnect() = 0;
    virtual void OpenWebInterface() = 0;
    virtual std::string LoggedInCustomId() const = 0;
    virtual std::string TitleId() const = 0;

    // T has to derive from ICloudSave, and the resolved pointer can be null; see Typed.
    template <typename T>
    IPromisePtr<std::shared_ptr<T>> DownloadSaveData() {
        return Typed<T>(DownloadSaveData(TypeIdOf<T>()));
    }
    // The TypeId comes from the static type of the argument, not from the object behind it.
    // Passing a save through an ICloudSave reference would file it under ICloudSave, and
    // DownloadSaveData for the concrete type would then ask for a different id.
    template <typename T>
    IPromisePtr<> UploadSaveData(const T& data) {
        return UploadSaveData(TypeIdOf<T>(), data);
    }
    template <typename T>
    IPromisePtr<std::shared_ptr<T>> GetSaveData(std::function<std::shared_ptr<T>()> defaultSaveData) {
        // The wrapping lambda is needed because the virtual takes a maker of ICloudSave pointers;
        // its return statement converts the shared_ptr<T> to the base pointer. The maker is copied
        // in, since it may be called after this function has returned.
        return Typed<T>(GetSaveData(TypeIdOf<T>(), [defaultSaveData] { return defaultSaveData(); }));
    }
    // A virtual function cannot be a template, so the promise's type is hidden inside a rejecting
    // lambda and CheckLoginThen needs to know only about the exception. The promise is captured by
    // value, which keeps it alive until the login check is decided.
    template <typename T>
    void CheckLogin(std::function<void()> callback, PromisePtr<T> promiseToReject) {
        CheckLoginThen(std::move(callback), [promiseToReject](Exception e) { promiseToReject->Reject(e); });
    }

private:
    // Re-types a promise by chaining a new one to it: a value is cast and passed on, a rejection
    // is passed on unchanged. The cast is dynamic, so a null record or one of another class
    // resolves as null instead of rejecting, and callers have to test the pointer.
    template <typename T>
    static IPromisePtr<std::shared_ptr<T>> Typed(const IPromisePtr<std::shared_ptr<ICloudSave>>& source) {
        auto typed = Promise<std::shared_ptr<T>>::Create();
        source->Done(
            [typed](const std::shared_ptr<ICloudSave>& s) { typed->Resolve(std::dynamic_pointer_cast<T>(s)); });
        source->Catch([typed](const Exception& e) { typed->Reject(e); });
        return typed;
    }
};

class ICloudScriptManager : public virtual IModule {
public:
    /// The answer as JSON text beside the response code.
    virtual IPromisePtr<std::pair<std::string, CloudScriptResponseCode>>
    ExecuteCloudScriptJson(const std::string& method, const Node& args, bool logStreamEvent,
                           bool executeLatestRevision) = 0;

    // Decodes the JSON answer into T and keeps the response code beside it. The default arguments
    // stand here and not on the virtual, so implementations cannot disagree about them. The method
    // name is copied into the callback for the log line, because the caller's string may be gone
    // by then.
    template <typename T>
    IPromisePtr<std::pair<T, CloudScriptResponseCode>>
    ExecuteCloudScript(const std::string& method, const Node& args = {}, bool logStreamEvent = false,
                       bool executeLatestRevision = false) {
        auto typed = Promise<std::pair<T, CloudScriptResponseCode>>::Create();
        auto source = ExecuteCloudScriptJson(method, args, logStreamEvent, executeLatestRevision);
        source->Done([typed, method](const std::pair<std::string, CloudScriptResponseCode>& answer) {
            T value{};
            // An empty text is not a parse error: it gives a default T with the code unchanged.
            // For example, an empty text with 404 resolves to {T{}, EmptyResponse}, so the code
            // has to be read before the value is used.
            if (!answer.first.empty()) {
                try {
                    FromJson(value, answer.first);
                } catch (const std::exception& e) {
                    Log::Warning("The answer to " + method + " refused: " + e.what());
                    // Resolves with a fresh T{} and not with value, which may be half filled when
                    // FromJson throws. The received code is replaced, so even a 200 becomes
                    // InvalidJson. The return keeps the promise from being resolved again below.
                    typed->Resolve({T{}, CloudScriptResponseCode::InvalidJson});
                    return;
                }
            }
            typed->Resolve({value, answer.second});
        });
        source->Catch([typed](const Exception& e) { typed->Reject(e); });
        return typed;
    }
};

class ICloudConfigManager : public virtual IModule {
public:
    /// The title-data entry of a settings type laid over its cached copy, as
    /// JSON text: what an existing settings object takes in place.
    virtual IPromisePtr<std::string> LoadConfigJson(const TypeId& type) = 0;
    /// The title-data entry of a settings type alone when it can be read, else
    /// its cached copy, else empty: what a new settings record is made from.
    virtual IPromisePtr<std::string> LoadNewConfigJson(const TypeId& type) = 0;

    /// Title data that does not read as the settings type (a number out of
    /// its field's range, a wrong kind of value) is refused whole, with a
    /// log line naming the record: the settings stay as they were.
    template <typename T>
    static bool ReadConfig(T& target, const std::string& json) {
        try {
            // A copyable type is read into a copy, and the target is assigned only after the whole
            // text has been accepted. Starting from a copy of the target, not from T{}, is what
            // lets fields absent from the JSON keep their present values.
            if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
                T read = target;
                FromJson(read, json);
                target = std::move(read);
            } else {
                // A settings asset cannot be copied: its fields are kept
                // aside and put back when the title data is refused.
                Node before = SaveFields(target);
                // Here the target itself is written, so a throw can leave it half changed. If the
                // first field reads well and the second, an int32_t, gets 3000000000, the first is
                // already overwritten; LoadFields puts it back. The rethrow then reaches the outer
                // handler, which logs and returns false.
                try {
                    FromJson(target, json);
                } catch (...) {
                    LoadFields(target, before);
                    throw;
                }
            }
        } catch (const std::exception& e) {
            Log::Warning("Title data " + TypeIdOf<T>().shortName + " refused: " + e.what());
            return false;
        }
        return true;
    }

    /// A new record from title data or the cached copy; none when neither is had.
    template <typename T>
    IPromisePtr<std::shared_ptr<T>> LoadConfig() {
        // Null stands for two outcomes, no data at all and data that was refused; only the second
        // writes a log line. A rejection comes solely from the source promise.
        auto typed = Promise<std::shared_ptr<T>>::Create();
        auto source = LoadNewConfigJson(TypeIdOf<T>());
        source->Done([typed](const std::string& json) {
            if (json.empty()) return typed->Resolve(nullptr);
            // The record starts with its default field values, so whatever the JSON omits stays at
            // the default of T.
            auto value = std::make_shared<T>();
            if (!ReadConfig(*value, json)) return typed->Resolve(nullptr);
            typed->Resolve(value);
        });
        source->Catch([typed](const Exception& e) { typed->Reject(e); });
        return typed;
    }
    /// Overwrites the fields that title data holds; keeps the others.
    template <typename T>
    IPromisePtr<> LoadConfig(T& configToOverride) {
        // Only the address is kept, not ownership. The settings object has to stay alive and in
        // place until the promise settles, because the callback writes to it then.
        T* target = &configToOverride;
        return LoadConfigJson(TypeIdOf<T>())->Then([target](const std::string& json) {
            // The result of ReadConfig is dropped, so empty or refused title data does not reject:
            // the settings are simply unchanged. Completion alone does not tell that new values
            // were taken.
            if (!json.empty()) ReadConfig(*target, json);
        });
    }
};

// Not a module itself: boards are reached through ICloudLeaderboards, which hands out plain
// pointers that carry no ownership. The Get calls answer at once, while the Fetch calls answer
// through a promise.
class ILeaderboard {
public:
    virtual ~ILeaderboard() = default;
    virtual bool EntriesInSync() const = 0;
    virtual Event<>& OnPlayerEntryUpdated() = 0;
    virtual std::string GetId() const = 0;
    virtual std::string GetTitle() const = 0;
    virtual IPromisePtr<std::vector<std::shared_ptr<LeaderboardPlayerEntry>>> FetchEntries(bool isFriendsOnly) = 0;
    virtual std::vector<std::shared_ptr<LeaderboardPlayerEntry>> GetPlayers() = 0;
    virtual std::shared_ptr<LeaderboardPlayerEntry> GetPlayerEntry() = 0;
    virtual IPromisePtr<std::shared_ptr<LeaderboardPlayerEntry>> FetchPlayerEntry() = 0;
    virtual void TryPostScore() = 0;
    virtual IPromisePtr<> PostScore() = 0;
};

class ICloudLeaderboards : public virtual IModule {
public:
    virtual std::vector<ILeaderboard*> GetLeaderboards() = 0;
    virtual IPromisePtr<> ForcePostAllScores() = 0;
};

class IFacebookCloudAuthentication : public virtual IModule {
public:
    virtual FacebookProfilePtr Profile() = 0;
    virtual IPromisePtr<FacebookProfilePtr> LinkAccount() = 0;
    virtual IPromisePtr<> UnlinkAccount() = 0;
    virtual IPromisePtr<CloudActionResult> Login() = 0;
    virtual bool IsLinked() = 0;
    virtual Event<>& OnLogin() = 0;
};

class IFacebookProfile : public virtual IModule {
public:
    virtual Event<const FacebookProfilePtr&>& OnLogin() = 0;
    virtual FacebookProfilePtr Profile() = 0;
    virtual IPromisePtr<FacebookAuthResult> Login() = 0;
    virtual void Logout() = 0;
};

// ---- ads, analytics, attribution ------------------------------------------------

class IAdsManager : public virtual IModule {
public:
    virtual IStatefulEvent<bool>& BannerShown() = 0;
    virtual Event<const std::string&>& OnRewardedShowStarted() = 0;
    virtual Event<>& OnRewardedAdLoaded() = 0;
    virtual Event<const std::string&>& OnRewardedSuccessfully() = 0;
    virtual Event<const std::string&>& OnRewardedClosed() = 0;
    virtual Event<const std::string&>& OnRewardedAttemptToShow() = 0;
    virtual Event<>& OnRewardedAdRequested() = 0;
    virtual Event<>& OnRewardedAdLoadingFailed() = 0;
    virtual Event<const RewardedAdErrorArgs&>& OnRewardedError() = 0;
    virtual Event<>& OnInterstitialWatched() = 0;
    virtual bool IsRewardedReady() = 0;
    virtual void SetBannerShown(bool shown) = 0;
    virtual IPromisePtr<RewardedShowResult> ShowRewarded(const std::string& placementId) = 0;
    virtual IPromisePtr<bool> ShowRewardedWithLoadingWindow(const std::string& placementId) = 0;
    virtual IPromisePtr<> ShowInterstitial(const std::string& placementId) = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsBannerEnabled() const = 0;
};

/// A marker that types the ad-request logger's manifest link.
class IAdsLogger : public virtual IModule {};

class IAnalyticsManager : public virtual IModule {
public:
    // The arguments are a list of pairs, not a map, so they keep the caller's order and a repeated
    // name is not merged.
    virtual void LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, Node>>& args) = 0;
    virtual void LogRewardedVideoStarted(const std::string& placementId) = 0;
    virtual void LogFirstAdWatched(const std::string& placementId) = 0;
    virtual void LogRewardedVideoSuccess(const std::string& placementId) = 0;
    virtual void LogRewardedVideoAttemptToShow(const std::string& placementId) = 0;
    virtual void LogInterstitialWatched() = 0;
    virtual void LogRewardedVideoError(const std::string& placementId, const std::string& errorType,
                                       const std::string& errorCode) = 0;
    virtual void LogLevelUp(int32_t level) = 0;
};

class IInstallReferrerProvider : public virtual IModule {
public:
    // Both dates have the same type, so the compiler does not notice when they are swapped;
    // provider and reader have to agree on their order.
    virtual IPromisePtr<std::tuple<std::string, DateTime, DateTime>> GetReferrer() = 0;
};

// ---- rewards, progress, offers -------------------------------------------------

using ClaimAction = std::function<IPromisePtr<>()>;

class IProgressTracker : public virtual IModule {
public:
    virtual Event<const Exception&>& OnClaimError() = 0;
    virtual Event<const std::shared_ptr<AchievementData>&>& OnAchievementUpdated() = 0;
    virtual Event<const std::shared_ptr<QuestData>&>& OnQuestUpdated() = 0;
    // Each entry joins the settings, the progress record and the action that claims its reward, so
    // a row can claim without knowing the id. The record is shared and changed in place: a list
    // kept by a window shows later progress, and has to be treated as live data, not as a
    // snapshot.
    virtual IPromisePtr<
        std::vector<std::tuple<std::shared_ptr<AchievementConfig>, std::shared_ptr<AchievementData>, ClaimAction>>>
    GetAchievements() = 0;
    virtual IPromisePtr<std::vector<std::tuple<std::shared_ptr<QuestConfig>, std::shared_ptr<QuestData>, ClaimAction>>>
    GetQuests() = 0;
    virtual IPromisePtr<> IncrementAchievement(const std::string& id, int32_t amount) = 0;
    virtual IPromisePtr<> IncrementQuest(const std::string& id, int32_t amount) = 0;
    virtual IPromisePtr<> ClaimAchievementReward(const std::string& id) = 0;
    virtual IPromisePtr<> ClaimQuestReward(const std::string& id) = 0;
    virtual ProgressItemStatus GetQuestStatus(const std::string& id) = 0;
    virtual std::shared_ptr<QuestConfig> GetQuestConfig(const std::string& id) = 0;
    virtual std::shared_ptr<AchievementConfig> GetAchievementConfig(const std::string& id) = 0;
    virtual TimeSpan GetQuestCooldown(const std::string& id) = 0;
    virtual ProgressItemStatus GetAchievementStatus(const std::string& id) = 0;
    virtual void RefreshCredits() = 0;
    virtual std::pair<int32_t, int32_t> GetQuestProgress(const std::string& id) = 0;
    virtual std::tuple<int32_t, int32_t, int32_t> GetAchievementProgress(const std::string& id) = 0;
    virtual bool IsAnyRewardAvailable(bool& quest) = 0;
    virtual IStatefulEvent<bool>& IsAppLive() = 0;
    virtual std::shared_ptr<QuestData> FindQuestData(const std::string& id) = 0;
};

class IProgressRestoreHandler {
public:
    virtual ~IProgressRestoreHandler() = default;
    // The count of pending increments is passed by reference, so a handler can change the caller's
    // own number; current is a copy and is input only.
    virtual void RestoreAchievements(const std::string& id, int32_t current, int32_t& pendingIncrements) = 0;
    virtual void RestoreQuests(const std::string& id, int32_t current, int32_t& pendingIncrements) = 0;
};

class IWalletManager : public virtual IModule {
public:
    virtual IPromisePtr<> Refresh() = 0;
    virtual void ForceRefresh(int32_t amount) = 0;
    virtual IStatefulEvent<int32_t>& Credits() = 0;
    virtual std::string Country() const = 0;
};

class IOfferWallReceiver : public virtual IModule {
public:
    virtual Event<const std::pair<std::string, int32_t>&>& OnOfferCompleted() = 0;
    virtual IPromisePtr<> CompleteOffer(const std::string& id) = 0;
};

class ICustomOfferWall : public virtual IModule {
public:
    virtual std::vector<std::shared_ptr<OfferData>> GetOffers() = 0;
    virtual IPromisePtr<std::shared_ptr<OfferData>> AcceptOffer(const Offer& offer) = 0;
    virtual IPromisePtr<> FetchOffersData() = 0;
    virtual TimeSpan GetTimeLeft(const OfferData& offerData) = 0;
    virtual OfferStatus GetStatus(const OfferData& offerData) = 0;
    virtual IPromisePtr<> DeleteOffer(const Offer& offer) = 0;
    // One answer brings both the wallet and the offer's new record, so balance and offer can be
    // updated together.
    virtual IPromisePtr<std::pair<Wallet, std::shared_ptr<OfferData>>> ClaimOfferReward(const Offer& offer) = 0;
};

/// The offer walls' actions, as the names of the server functions that take them.
namespace OfferWalls {
// The texts are part of the agreement with the server and have to change together with it. A
// constant's own name is no guide to its text: GetOffers calls GetOfferWalls, and CompleteAction
// calls CompleteOfferWallAction.
inline constexpr const char* GetOffers = "GetOfferWalls";
inline constexpr const char* AcceptOffer = "AcceptOffer";
inline constexpr const char* DeleteOffer = "DeleteOffer";
inline constexpr const char* ClaimOfferReward = "ClaimOfferReward";
inline constexpr const char* CompleteAction = "CompleteOfferWallAction";
} // namespace OfferWalls

/// An outside offer wall; no module implements it.
class IOfferWall : public virtual IModule {
public:
    virtual Event<>& OnWallClosed() = 0;
    virtual Event<>& OnWallOpened() = 0;
    virtual bool Show() = 0;
    virtual IStatefulEvent<bool>& IsOfferAvailable() = 0;
};

// ---- other services ----------------------------------------------------------------

class IPrivacyPolicyProvider : public virtual IModule {
public:
    virtual bool IsInCompliance() const = 0;
    virtual IPromisePtr<bool> Comply() = 0;
};

class IRateUsManager : public virtual IModule {
public:
    virtual IPromisePtr<bool> TryToRateUs() = 0;
};

class INotificationsManager : public virtual IModule {
public:
    // The delay is counted in seconds from the call, not given as a point in time. The default for
    // extraId is taken from the static type at the call, so an override that declared another
    // default would behave differently when called through this interface.
    virtual void Schedule(const ILink& notificationLink, int64_t secondsDelay, const std::string& extraId = {}) = 0;
    virtual void ScheduleDefault(const std::string& titleKey, const std::string& messageKey, int64_t secondsDelay,
                                 const std::string& extraId = {}) = 0;
    virtual void Cancel(const ILink& notificationLink, const std::string& extraId = {}) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

class ISoundManager : public virtual IModule {
public:
    virtual void PlayOnce(Ref<AudioClip> clip, SoundType type, float volumeScale = 1.0f) = 0;
    // No handle is returned: StopLoop names the loop by clip and type, so whoever starts one has
    // to keep both to be able to stop it.
    virtual void PlayLoop(Ref<AudioClip> clip, SoundType type, float volumeScale = 1.0f) = 0;
    virtual void StopLoop(Ref<AudioClip> clip, SoundType type) = 0;
    virtual void SetMuted(bool muted, SoundType type) = 0;
    virtual void SetMutedAll(bool muted) = 0;
    virtual bool IsMuted(SoundType type) = 0;
};

// Declared with neither an implementation nor a caller.

class ICameraController : public virtual IModule {
public:
    virtual void Release() = 0;
    virtual void Lock() = 0;
    virtual Ref<Camera> Main() = 0;
};

class ICloudStorage : public virtual IModule {
public:
    virtual IPromisePtr<std::string> UploadFile(const std::string& sourcePath, const std::string& destinationPath,
                                                const std::string& contentType) = 0;
    virtual IPromisePtr<> DownloadConfig(Asset& configToOverride) = 0;
    virtual IPromisePtr<> UploadConfig(const Asset& config) = 0;
    virtual IPromisePtr<std::vector<uint8_t>> DownloadRaw(const std::string& path) = 0;
};

class IConfigManager : public virtual IModule {
public:
    virtual std::string GetPureConfigJson(const TypeId& type) = 0;
    virtual Asset* GetConfigAsset(const TypeId& type) = 0;
    template <typename T>
    T GetPureConfig() {
        // Empty text leaves the default T. Unlike ICloudConfigManager::ReadConfig, this catches
        // nothing, so text that does not fit T throws to the caller.
        T value{};
        if (auto json = GetPureConfigJson(TypeIdOf<T>()); !json.empty()) FromJson(value, json);
        return value;
    }
    template <typename T>
    T* GetConfig() {
        // Null when there is no asset or when it is of another class. The pointer is plain and
        // carries no ownership.
        return dynamic_cast<T*>(GetConfigAsset(TypeIdOf<T>()));
    }
};

class IViewFactory : public virtual IModule {
public:
    virtual IView<>* CreateViewOfType(const TypeId& type, IView<>* source) = 0;
    virtual IView<>* GetOrCreateViewOfType(const TypeId& type) = 0;
    virtual void ReturnEverythingToPool() = 0;
    template <typename T>
    T* CreateView(T* source = nullptr) {
        // The source is passed as IView<>*, so T has to derive from it; the result is null when
        // the factory returns a view that is not a T.
        return dynamic_cast<T*>(CreateViewOfType(TypeIdOf<T>(), source));
    }
    template <typename T>
    T* GetOrCreateView() {
        return dynamic_cast<T*>(GetOrCreateViewOfType(TypeIdOf<T>()));
    }
};

class ISecurePrefs : public virtual IModule {
public:
    // The return type has no way to say that a key is absent; Exists answers that question.
    virtual std::string GetValue(const std::string& key) = 0;
    virtual void SetValue(const std::string& key, const std::string& value) = 0;
    virtual bool Exists(const std::string& key) = 0;
    virtual void Save() = 0;
    virtual void Delete(const std::string& key) = 0;
};

// Adds no operations, so it serves purely as a distinct module type.
class IFirebase : public virtual IModule {};

} // namespace bm
