#pragma once
// The analytics seam. The game's analytics services (the tracker's sink, the
// direct events, the hub's reports) speak to one interface each; the stand-in
// sends nothing off the machine and records every call as a JSON line in
// "analytics.jsonl" in the data folder, tagged with the service's name.
#include "engine/core/Node.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bm {

/// The answer of the dependency check that must succeed before use.
enum class AnalyticsStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermanent,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
std::optional<AnalyticsStatus> AnalyticsStatusByName(std::string_view name);
const char* AnalyticsStatusName(AnalyticsStatus status);

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    /// Answers later, on the main thread.
    virtual void CheckDependencies(std::function<void(AnalyticsStatus)> done) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    /// Parameters are a map node; any scalar values.
    virtual void LogEvent(const std::string& name, const Node& parameters = Node::MakeMap()) = 0;
};

class Analytics {
public:
    /// The service of that name ("firebase", "tracker"...), made on first use.
    static IAnalytics& Service(std::string_view name);
    /// Puts another implementation behind a name (a test double).
    static void Replace(std::string_view name, std::unique_ptr<IAnalytics> service);
    /// The status every stand-in's dependency check answers; Available by default.
    static void SetDependencyAnswer(AnalyticsStatus status);
    /// Drops every service and the answer, and picks the data folder afresh.
    static void Reset();
};

} // namespace bm
