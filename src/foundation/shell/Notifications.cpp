/*
 * Scheduled notifications are kept in a list that is copied to a file after each change, and
 * nothing is displayed. Callers reach the service through Current, which prefers an implementation
 * set by Use. Dialogs wait in a first-in, first-out queue: Show appends, Current looks at the
 * front, and Answer removes it and runs its callback.
 */
#include "foundation/shell/Notifications.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "foundation/analytics/JsonLines.h"
#include "foundation/store/PersistentData.h"

#include <deque>
#include <fmt/format.h>
#include <fstream>

namespace bm {

namespace {

class StandIn : public LocalNotifications {
public:
    bool initialized = false;
    std::vector<LocalNotification> pending;

    void Initialize(bool, int, bool) override { initialized = true; }
    bool IsInitialized() const override { return initialized; }
    void Schedule(const LocalNotification& n) override {
        pending.push_back(n); // the same id twice is two notifications
        Write();
    }
    void CancelAll() override {
        pending.clear();
        Write();
    }
    void HideAll() override {}
    std::vector<LocalNotification> Pending() const override { return pending; }

private:
    // The whole pending list, one line each, so another process can read it.
    void Write() const {
        auto file = PersistentData::Path() / "notifications.jsonl";
        // Truncating keeps the file equal to the list, so CancelAll leaves it empty.
        std::ofstream out(file, std::ios::trunc);
        for (auto& n : pending) {
            CivilTime t = CivilTime::FromTicks(n.fireTicks);
            std::string at =
                fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
            out << "{\"at\":" << JsonLines::Quote(at) << ",\"id\":" << n.id
                << ",\"title\":" << JsonLines::Quote(n.title) << ",\"text\":" << JsonLines::Quote(n.text)
                << ",\"badge\":" << n.badgeNumber << "}\n";
        }
    }
};

StandIn& Stand() {
    static StandIn s;
    return s;
}
// A plain pointer without ownership: whoever calls Use must keep the object alive until it is
// replaced.
LocalNotifications*& Used() {
    static LocalNotifications* p = nullptr;
    return p;
}
std::deque<PendingDialog>& Dialogs() {
    static std::deque<PendingDialog> d;
    return d;
}

} // namespace

LocalNotifications& LocalNotifications::Current() { return Used() ? *Used() : Stand(); }
void LocalNotifications::Use(LocalNotifications* n) { Used() = n; }
// Forgets the list and the initialized flag, but neither rewrites the file nor undoes Use.
void LocalNotifications::ResetStandIn() { Stand() = StandIn{}; }

void NativeDialogs::Show(PendingDialog dialog) {
    Log::Info("Dialog: " + dialog.title + " - " + dialog.message);
    Dialogs().push_back(std::move(dialog));
}

const PendingDialog* NativeDialogs::Current() { return Dialogs().empty() ? nullptr : &Dialogs().front(); }

void NativeDialogs::Answer(int button) {
    if (Dialogs().empty()) return;
    // Taken off the queue before its callback runs, so the callback can show or answer another
    // dialog. A dismissal (-1) also reaches the callback.
    PendingDialog d = std::move(Dialogs().front());
    Dialogs().pop_front();
    if (button >= 0 && !d.link.empty() && button == 0) Log::Info("Opening " + d.link);
    if (d.answer) Guard("dialog answer", [&] { d.answer(button); });
}

void NativeDialogs::Reset() { Dialogs().clear(); }

} // namespace bm
