/*
 * Keeps the waiting dialogs in one program-wide list together with the actions that answer them.
 * The Show methods build an Entry, and Enqueue gives it an id and raises Changed. Queue hands out
 * copies without the actions; Answer takes the entry out by id, runs the chosen action and raises
 * Changed again. Nothing here locks, so callers must share one thread.
 */
#include "platform/DialogQueue.h"

#include "engine/core/Log.h"
#include "engine/device/UrlOpener.h"

#include <algorithm>

namespace bm {

namespace {

struct Entry {
    DialogRequest dialog;
    std::vector<Action> actions; // one per button
    Action onDismiss;
};

struct State {
    std::vector<Entry> queue;
    int nextId = 1;
    Event<> changed;
};

State& S() {
    static State s;
    return s;
}

int Enqueue(Entry entry) {
    auto& s = S();
    entry.dialog.id = s.nextId++;
    // Copied out first: the entry is moved into the queue, and a Changed handler may answer and
    // remove it before the return.
    const int id = entry.dialog.id;
    s.queue.push_back(std::move(entry));
    s.changed.Raise();
    return id;
}

} // namespace

int DialogQueue::ShowAlert(std::string title, std::string message, std::vector<std::string> buttons,
                           std::vector<Action> onPress) {
    if (buttons.empty()) buttons.push_back("OK");
    // Answer takes the number of actions as the number of buttons, so the two must match. Three
    // buttons with one action leave two that merely close the dialog; surplus actions are dropped.
    onPress.resize(buttons.size());
    Entry e;
    e.dialog = {0, DialogKind::Alert, std::move(title), std::move(message), std::move(buttons), {}};
    e.actions = std::move(onPress);
    return Enqueue(std::move(e));
}

int DialogQueue::ShowRateUs(std::string title, std::string message, std::string rateText, std::string declineText,
                            std::string remindText, std::string storeLink, Action onRate, Action onDecline,
                            Action onRemind, Action onDismiss) {
    Entry e;
    e.dialog = {0,
                DialogKind::RateUs,
                std::move(title),
                std::move(message),
                {std::move(rateText), std::move(declineText), std::move(remindText)},
                storeLink};
    // The dialog above took a copy of the link, so it can be moved here. The order of the actions
    // must follow that of the buttons.
    e.actions = {[link = std::move(storeLink), onRate = std::move(onRate)] {
                     // UrlOpener refuses and logs anything but a web address.
                     UrlOpener::Open(link);
                     if (onRate) onRate();
                 },
                 std::move(onDecline), std::move(onRemind)};
    e.onDismiss = std::move(onDismiss);
    return Enqueue(std::move(e));
}

std::vector<DialogRequest> DialogQueue::Queue() {
    std::vector<DialogRequest> out;
    for (const Entry& e : S().queue) out.push_back(e.dialog);
    return out;
}

bool DialogQueue::Answer(int id, int index) {
    auto& q = S().queue;
    auto it = std::find_if(q.begin(), q.end(), [id](const Entry& e) { return e.dialog.id == id; });
    if (it == q.end()) return false;
    const int buttons = static_cast<int>(it->actions.size());
    // With two buttons, -1, 0 and 1 are valid. A refused index leaves the dialog queued, still to
    // be answered.
    if (index < -1 || index >= buttons) return false;
    // Off the queue before the callback runs, so that a callback may show the next dialog.
    Entry entry = std::move(*it);
    q.erase(it);
    Action action;
    if (index >= 0)
        action = entry.actions[static_cast<size_t>(index)];
    else if (entry.dialog.kind == DialogKind::RateUs)
        action = entry.onDismiss;
    else
        action = entry.actions.back();
    if (action) Guard("dialog answer", action);
    // Raised after the action, so handlers also see any dialog the action has added.
    S().changed.Raise();
    return true;
}

Event<>& DialogQueue::Changed() { return S().changed; }

void DialogQueue::Clear() {
    S().queue.clear();
    S().changed.Raise();
}

} // namespace bm
