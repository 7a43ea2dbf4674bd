#pragma once
// The game's analytics log and play-time bookkeeper. Events are flattened
// into one text map and handed to the hooks; before the tracker is ready they
// wait in a queue. The first-session record, the active play time and the
// order counters live in the store. Almost all state is class-wide, so the
// static operations work before the object exists.
#include "engine/core/Event.h"
#include "foundation/analytics/Payload.h"
#include "foundation/core/Singleton.h"

#include <functional>
#include <initializer_list>
#include <optional>

namespace bm {

class Tracker : public Singleton<Tracker> {
public:
    static constexpr const char* PrefsFirstSessionTime = "KVW_FirstSessionTime";
    static constexpr const char* PrefsFirstSessionBuildVersion = "KVW_FirstSessionBuildVersion";
    static constexpr const char* PrefsFirstSessionPlayTime = "KVW_FirstSessionPlayTime";
    static constexpr const char* PrefsActiveTime = "KVW_PlayActiveTime";
    static constexpr const char* TrackerPrefix = "TR_";

    static void InitializeSession();
    static bool IsReady();
    static int64_t CurrentPlayTimeActive();
    static int64_t PlayTimeActive();
    static int64_t PlayTimeTotal();
    static int64_t GetOrder(const std::string& key);
    static int64_t AddOrder(const std::string& key, int64_t amount);
    static std::string Decimal(double value);
    static std::string Decimal3(double value);
    static Payload PayloadBasic();
    static Payload PayloadWatchVideo(const std::string& source);
    static Payload PayloadRequestInterstitial();
    static Payload PayloadInterstitial();
    static bool IsFirstSession();

    void Log(const std::string& name, std::vector<Payload> payloads);
    void FlushLogQueue();
    void UpdateUserProperties();
    void ForceResetInstantiateTime();
    size_t QueuedCount() const;

    void Start() override;

    // Hooks; handlers run in the order they were attached.
    static inline std::function<bool()> isReadyValidation;
    static Event<const std::string&, const TextMap&>& OnEventLogged();
    static Event<TextMap&>& OnUserPropertiesUpdated();
    static Event<const TextMap&>& OnUserPropertiesReady();
    static Event<Payload&>& OnPayloadBasicCreated();

    static void ResetState();
};

} // namespace bm
