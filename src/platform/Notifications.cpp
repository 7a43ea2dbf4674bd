/*
 * Keeps scheduled notifications in memory and writes them to a file. Schedule drops the due ones,
 * adds the new one, trims to the cap and rewrites the file; CancelAll empties both. The service is
 * made at the first Get under a mutex, which does not cover calls on the service itself.
 */
#include "platform/Notifications.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/device/DataFolder.h"

#include <fmt/format.h>

#include <mutex>

namespace bm {

namespace {

class LocalNotifications : public INotifications {
public:
    explicit LocalNotifications(std::filesystem::path file) : file(std::move(file)) {}

    void Initialize(bool, int, bool) override { initialized = true; }
    bool Initialized() const override { return initialized; }

    void Schedule(const ScheduledNotification& n) override {
        // Pruned before counting, so due notifications take no place under the cap.
        Prune();
        pending.push_back(n);
        // One entry is added at a time, so removing one is enough. The 65th pushes out the one
        // scheduled first, not the one due first.
        if (pending.size() > Notifications::MaxPending) pending.erase(pending.begin());
        Mirror();
    }
    void CancelAll() override {
        pending.clear();
        Mirror();
    }
    // Nothing is ever shown on this platform, so there is nothing to hide.
    void HideAll() override {}
    std::vector<ScheduledNotification> Pending() const override {
        // Changes the list although the method is const, hence the mutable field. The file keeps
        // the due entries until the next Schedule or CancelAll.
        Prune();
        return pending;
    }

private:
    void Prune() const {
        // A notification due at this very tick counts as past: at tick 100, 100 goes and 101
        // stays.
        std::erase_if(pending, [](const auto& n) { return n.fireLocalTicks <= WallClock::LocalTicks(); });
    }

    /// The whole pending list, rewritten at each change: it is a list, not a history.
    void Mirror() {
        std::string text;
        for (const ScheduledNotification& n : pending) {
            Node line = Node::MakeMap();
            line.Set("id", n.id);
            line.Set("title", n.title);
            line.Set("text", n.text);
            const CivilTime t = CivilTime::FromTicks(n.fireLocalTicks);
            // No "Z" at the end, since this is local time.
            line.Set("fire", fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour,
                                         t.minute, t.second));
            Node data = Node::MakeMap();
            for (const auto& [k, v] : n.userData) data.Set(k, v);
            line.Set("userData", std::move(data));
            line.Set("profile", n.profile);
            line.Set("badge", n.badgeNumber);
            text += line.ToJson() + "\n";
        }
        std::string error;
        // A failure is only logged; the list in memory stays valid.
        if (!DataFolder::Ensure(&error) || !WriteFileAtomically(file, text, &error))
            Log::Warningf("Cannot record the pending notifications: {}", error);
    }

    std::filesystem::path file;
    mutable std::vector<ScheduledNotification> pending; // due ones drop out on any look
    bool initialized = false;
};

std::mutex serviceMutex;
std::unique_ptr<INotifications> service;

} // namespace

INotifications& Notifications::Get() {
    std::lock_guard lock(serviceMutex);
    if (!service) service = std::make_unique<LocalNotifications>(DataFolder::Path() / "notifications.jsonl");
    return *service;
}

void Notifications::Replace(std::unique_ptr<INotifications> s) {
    std::lock_guard lock(serviceMutex);
    service = std::move(s);
}

// The next Get builds a new service and so asks for the data folder again.
void Notifications::Reset() { Replace(nullptr); }

} // namespace bm
