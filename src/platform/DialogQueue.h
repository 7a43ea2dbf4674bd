#pragma once
// Native dialogs, drawn by the game: an alert with titled buttons and the
// rate-us dialog with a store link. Showing one only queues it; the game's
// dialog window draws the queue's front and reports the press with Answer
// (the driver can answer too). Every dialog gets exactly one answer.
#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace bm {

enum class DialogKind { Alert, RateUs };

struct DialogRequest {
    int id = 0;
    DialogKind kind = DialogKind::Alert;
    std::string title;
    std::string message;
    std::vector<std::string> buttons; // rate-us: rate, decline, remind later
    std::string storeLink;            // rate-us only
};

class DialogQueue {
public:
    /// An alert; with no buttons it gets a single "OK". Answers its id.
    static int ShowAlert(std::string title, std::string message, std::vector<std::string> buttons,
                         std::vector<Action> onPress);
    /// The rate button opens the store link (a web address) and then runs onRate.
    static int ShowRateUs(std::string title, std::string message, std::string rateText, std::string declineText,
                          std::string remindText, std::string storeLink, Action onRate, Action onDecline,
                          Action onRemind, Action onDismiss);

    /// The queued dialogs, the one to draw first.
    static std::vector<DialogRequest> Queue();
    static bool HasPending() { return !Queue().empty(); }
    /// Presses button `index` of dialog `id`, or dismisses it with -1 (the back
    /// key): a dismissed alert answers as its last button, a dismissed rate-us
    /// runs onDismiss. False for an unknown id or index, or a second answer.
    static bool Answer(int id, int index);

    /// Raised when the queue changes, for the game's dialog window.
    static Event<>& Changed();
    /// Drops every dialog unanswered, for a fresh start in tests.
    static void Clear();
};

} // namespace bm
