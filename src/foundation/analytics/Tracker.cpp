/*
 * Turns payloads into flat text maps and raises them to subscribers, while keeping play time and
 * order counters in SecurePrefs. InitializeSession comes first: PlayTimeActive measures from the
 * lastTrackTime it sets. Until IsReady holds, Log puts events in a queue where they wait for
 * FlushLogQueue, so an event logged between readiness and the flush goes out ahead of the queued
 * ones.
 */
#include "foundation/analytics/Tracker.h"

#include "engine/core/Clock.h"
#include "engine/device/DeviceInfo.h"
#include "engine/scene/Time.h"
#include "foundation/store/SecurePrefs.h"

#include <fmt/format.h>

namespace bm {

namespace {

constexpr int64_t TicksPerMinute = 600'000'000;

struct Queued {
    std::string name;
    std::vector<Payload> payloads;
};

struct State {
    bool isInstantiated = false;
    std::optional<int64_t> instantiateTime;
    std::optional<int64_t> lastTrackTime;
    double lastUserUpdate = 0;
    bool isFirstSession = false;
    std::vector<Queued> logQueue;
    Event<const std::string&, const TextMap&> onEventLogged;
    Event<TextMap&> onUserPropertiesUpdated;
    Event<const TextMap&> onUserPropertiesReady;
    Event<Payload&> onPayloadBasicCreated;
};

State& St() {
    static State s;
    return s;
}

int64_t Now() { return WallClock::UtcTicks(); }

double Hours(int64_t ticks) {
    // Ticks are 100 ns, so 3.6e10 make an hour: 54,000,000,000 ticks give 1.5.
    float h = static_cast<float>(ticks) / 3.6e10f;
    return static_cast<double>(h);
}

} // namespace

Event<const std::string&, const TextMap&>& Tracker::OnEventLogged() { return St().onEventLogged; }
Event<TextMap&>& Tracker::OnUserPropertiesUpdated() { return St().onUserPropertiesUpdated; }
Event<const TextMap&>& Tracker::OnUserPropertiesReady() { return St().onUserPropertiesReady; }
Event<Payload&>& Tracker::OnPayloadBasicCreated() { return St().onPayloadBasicCreated; }

void Tracker::InitializeSession() {
    State& s = St();
    // lastTrackTime doubles as the mark that the session has begun, so a second call cannot
    // rewrite the first-session flag.
    if (s.lastTrackTime) return;
    s.lastTrackTime = Now();
    s.isFirstSession = !SecurePrefs::HasKey(PrefsFirstSessionTime);
    if (s.isFirstSession) {
        SecurePrefs::SetLong(PrefsFirstSessionTime, Now());
        SecurePrefs::SetString(PrefsFirstSessionBuildVersion, DeviceInfo::Version());
    }
}

bool Tracker::IsFirstSession() { return St().isFirstSession; }

bool Tracker::IsReady() {
    // An unset isReadyValidation counts as consent.
    return SecurePrefs::IsInitialized() && St().isInstantiated && (!isReadyValidation || isReadyValidation());
}

int64_t Tracker::CurrentPlayTimeActive() {
    State& s = St();
    if (!s.instantiateTime) s.instantiateTime = Now();
    return Now() - *s.instantiateTime;
}

int64_t Tracker::PlayTimeActive() {
    State& s = St();
    int64_t now = Now();
    // Adds only the stretch since the last call and then moves the mark, so no time is counted
    // twice: 100 s stored and 30 s since the mark make 130 s.
    int64_t total = SecurePrefs::AddLong(PrefsActiveTime, now - s.lastTrackTime.value_or(0));
    s.lastTrackTime = now;
    return total;
}

int64_t Tracker::PlayTimeTotal() {
    int64_t total = Now() - SecurePrefs::ReadLong(PrefsFirstSessionTime);
    int64_t active = PlayTimeActive();
    // A wall clock set back can leave the total below the active time; the active time is then the
    // answer.
    if (total < active) return PlayTimeActive();
    return total;
}

int64_t Tracker::GetOrder(const std::string& key) { return SecurePrefs::ReadLong(TrackerPrefix + key); }
int64_t Tracker::AddOrder(const std::string& key, int64_t amount) {
    return SecurePrefs::AddLong(TrackerPrefix + key, amount);
}

std::string Tracker::Decimal(double value) { return fmt::format("{:.2f}", value); }
std::string Tracker::Decimal3(double value) { return fmt::format("{:.3f}", value); }

Payload Tracker::PayloadBasic() {
    int64_t active = PlayTimeActive();
    int64_t total = PlayTimeTotal();
    Payload p;
    p.Set("playtimeActive", Decimal(Hours(active)));
    p.Set("playtimeTotal", Decimal(Hours(total)));
    // Building the payload already spends a number, whether or not it is logged later.
    p.Set("sendTrackEventOrder", AddOrder("sendTrackEventOrder", 1));
    St().onPayloadBasicCreated.Raise(p);
    return p;
}

Payload Tracker::PayloadWatchVideo(const std::string& source) {
    Payload p;
    p.Set("watchVideoSource", source);
    p.Set("watchVideoOrder", AddOrder("watchVideoOrder", 1));
    return p;
}
Payload Tracker::PayloadRequestInterstitial() {
    Payload p;
    p.Set("interstitialRequestOrder", AddOrder("interstitialRequestOrder", 1));
    return p;
}
Payload Tracker::PayloadInterstitial() {
    Payload p;
    p.Set("interstitialOrder", AddOrder("interstitialOrder", 1));
    return p;
}

void Tracker::Log(const std::string& name, std::vector<Payload> payloads) {
    if (!IsReady()) {
        // Payloads are queued as built, so their play times and order numbers date from the time
        // they were made, not from the flush.
        St().logQueue.push_back({name, std::move(payloads)});
        return;
    }
    // When two payloads share a key, the later value wins in the earlier one's place.
    TextMap flat;
    for (const Payload& p : payloads)
        for (auto& [k, v] : p) flat.Set(k, PayloadText(v));
    St().onEventLogged.Raise(name, flat);
}

void Tracker::FlushLogQueue() {
    if (!IsReady()) return;
    while (!St().logQueue.empty()) {
        // Taken off the queue before it is logged, so a handler that flushes again does not send
        // it twice.
        Queued q = std::move(St().logQueue.front());
        St().logQueue.erase(St().logQueue.begin());
        Log(q.name, std::move(q.payloads));
    }
}

size_t Tracker::QueuedCount() const { return St().logQueue.size(); }

void Tracker::UpdateUserProperties() {
    State& s = St();
    if (!IsReady()) return;
    // lastUserUpdate starts at 0, so the first update also waits until 10 seconds after startup.
    if (Time::RealTimeSinceStartup() - s.lastUserUpdate < 10.0) return;
    TextMap props;
    props.Set("user.installBuildVersion", SecurePrefs::ReadString(PrefsFirstSessionBuildVersion));
    props.Set("user.currentBuildVersion", DeviceInfo::Version());
    if (s.isFirstSession) {
        // Whole minutes, rounded down: 119 s store 1. Later sessions report the last value stored
        // here.
        int64_t minutes = (Now() - SecurePrefs::ReadLong(PrefsFirstSessionTime)) / TicksPerMinute;
        props.Set("user.playtimeFirstSession", std::to_string(minutes));
        SecurePrefs::SetLong(PrefsFirstSessionPlayTime, minutes);
    } else {
        props.Set("user.playtimeFirstSession", std::to_string(SecurePrefs::ReadLong(PrefsFirstSessionPlayTime)));
    }
    // Subscribers of the first event may still edit the map; the second hands out the finished one
    // read-only.
    s.onUserPropertiesUpdated.Raise(props);
    s.onUserPropertiesReady.Raise(props);
    s.lastUserUpdate = Time::RealTimeSinceStartup();
}

void Tracker::ForceResetInstantiateTime() { St().instantiateTime = Now(); }

void Tracker::Start() {
    St().isInstantiated = true;
    if (!St().instantiateTime) St().instantiateTime = Now();
    InitializeSession();
}

void Tracker::ResetState() {
    // Drops the queue, the session marks and the four events; what SecurePrefs holds stays.
    St() = State{};
    isReadyValidation = nullptr;
}

} // namespace bm
