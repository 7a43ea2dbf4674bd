/*
 * Writes analytics calls as records to a local log. Analytics::Service hands out one object per
 * name and creates a LocalAnalytics on the first request, unless Replace has put another in its
 * place. The services, the log and the dependency answer share a single State behind one mutex.
 * Records take their common fields from Base and go out through Write, which locks that mutex
 * itself and so must not be called with it held.
 */
#include "platform/Analytics.h"

#include "engine/device/DataFolder.h"
#include "engine/device/MainThread.h"
#include "platform/JsonLinesLog.h"

#include <array>
#include <map>
#include <mutex>

namespace bm {

namespace {

// Indexed by the numeric value of AnalyticsStatus and searched for the way back, so the order has
// to match the enum.
constexpr std::array<const char*, 8> kStatusNames = {
    "Available",           "UnavailableDisabled",  "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermanent", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther",
};

struct State {
    std::mutex mutex;
    std::unique_ptr<JsonLinesLog> log;
    std::map<std::string, std::unique_ptr<IAnalytics>, std::less<>> services;
    AnalyticsStatus answer = AnalyticsStatus::Available;
};

State& S() {
    static State s;
    return s;
}

// The caller must hold the mutex, since neither the check nor the creation is guarded here. After
// Reset has dropped the log, the next write creates it again.
JsonLinesLog& SharedLog() {
    auto& s = S();
    if (!s.log) {
        DataFolder::Ensure();
        s.log = std::make_unique<JsonLinesLog>(DataFolder::Path() / "analytics.jsonl");
    }
    return *s.log;
}

class LocalAnalytics : public IAnalytics {
public:
    explicit LocalAnalytics(std::string service) : service(std::move(service)) {}

    void CheckDependencies(std::function<void(AnalyticsStatus)> done) override {
        AnalyticsStatus status;
        {
            // The lock ends with this block because Record takes the same non-recursive mutex
            // through Write and would deadlock.
            std::lock_guard lock(S().mutex);
            status = S().answer;
        }
        Record("check_dependencies", "status", AnalyticsStatusName(status));
        // The answer is posted to the main thread and carries the status copied above, so a later
        // SetDependencyAnswer does not change it.
        if (done) MainThread::Post([done = std::move(done), status] { done(status); });
    }
    void SetCollectionEnabled(bool enabled) override { Record("collection_enabled", "enabled", enabled); }
    void SetUserId(const std::string& id) override { Record("user_id", "id", id); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        Node n = Base("user_property");
        n.Set("name", name);
        n.Set("value", value);
        Write(n);
    }
    void LogEvent(const std::string& name, const Node& parameters) override {
        Node n = Base("event");
        n.Set("name", name);
        // Parameters that are not a map are logged as an empty one, which keeps the field's shape
        // constant.
        n.Set("parameters", parameters.IsMap() ? parameters : Node::MakeMap());
        Write(n);
    }

private:
    Node Base(const char* call) const {
        Node n = Node::MakeMap();
        n.Set("time", UtcStamp());
        n.Set("service", service);
        n.Set("call", call);
        return n;
    }
    void Record(const char* call, const char* key, Node value) {
        Node n = Base(call);
        n.Set(key, std::move(value));
        Write(n);
    }
    void Write(const Node& n) {
        JsonLinesLog* log;
        {
            std::lock_guard lock(S().mutex);
            log = &SharedLog();
        }
        log->Append(n);
    }
    std::string service;
};

} // namespace

// Needs an exact match, case included. An unknown name gives nullopt, not UnavailableOther.
std::optional<AnalyticsStatus> AnalyticsStatusByName(std::string_view name) {
    for (size_t i = 0; i < kStatusNames.size(); ++i)
        if (name == kStatusNames[i]) return static_cast<AnalyticsStatus>(i);
    return std::nullopt;
}

const char* AnalyticsStatusName(AnalyticsStatus status) { return kStatusNames[static_cast<size_t>(status)]; }

// The map holds pointers, so a returned reference survives later insertions, but it ends when
// Replace swaps that name or Reset clears the map.
IAnalytics& Analytics::Service(std::string_view name) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.services.find(name);
    if (it == s.services.end())
        it = s.services.emplace(std::string(name), std::make_unique<LocalAnalytics>(std::string(name))).first;
    return *it->second;
}

// The service must not be null, since Service dereferences what is stored here.
void Analytics::Replace(std::string_view name, std::unique_ptr<IAnalytics> service) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.services[std::string(name)] = std::move(service);
}

void Analytics::SetDependencyAnswer(AnalyticsStatus status) {
    std::lock_guard lock(S().mutex);
    S().answer = status;
}

// Replaced services go as well, so the next request for their name creates a LocalAnalytics.
void Analytics::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.services.clear();
    s.log.reset();
    s.answer = AnalyticsStatus::Available;
}

} // namespace bm
