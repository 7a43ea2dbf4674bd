#pragma once
// The local-notifications seam: schedule a title and text for a local time,
// cancel all, hide all. The stand-in shows nothing; it keeps the pending
// notifications and mirrors them, one JSON line each, in
// "notifications.jsonl" in the data folder, so that they can be seen from
// outside the game. Two notifications with the same id are both kept.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bm {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    int64_t fireLocalTicks = 0; // local time, in WallClock ticks
    std::map<std::string, std::string> userData;
    std::string profile;
    int badgeNumber = 0;
};

class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void Initialize(bool handleReceived, int startId, bool incrementalIds) = 0;
    virtual bool Initialized() const = 0;
    virtual void Schedule(const ScheduledNotification& notification) = 0;
    virtual void CancelAll() = 0;
    virtual void HideAll() = 0;
    /// Scheduled, not cancelled and not yet due, in the order scheduled.
    virtual std::vector<ScheduledNotification> Pending() const = 0;
};

class Notifications {
public:
    static INotifications& Get();
    static void Replace(std::unique_ptr<INotifications> service);
    /// Drops the service and picks the data folder afresh.
    static void Reset();
    /// The stand-in keeps at most this many; the oldest go first.
    static constexpr size_t MaxPending = 64;
};

} // namespace bm
