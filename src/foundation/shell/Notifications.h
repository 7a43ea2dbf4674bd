#pragma once
// Local notifications and native dialogs as the shell uses them. The stand-ins
// keep everything on the machine: pending notifications are listed in
// "notifications.jsonl" in the data folder, dialogs wait for one answer.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bm {

struct LocalNotification {
    int64_t fireTicks = 0; // local time, 100-ns ticks
    std::string title, text;
    int id = 0;
    std::map<std::string, std::string> userData;
    std::string profile;
    int badgeNumber = 0;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;
    virtual void Initialize(bool willHandleReceived, int startId, bool incrementalIds) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Schedule(const LocalNotification& n) = 0;
    virtual void CancelAll() = 0;
    virtual void HideAll() = 0;
    virtual std::vector<LocalNotification> Pending() const = 0;

    static LocalNotifications& Current();
    /// Replaces the package (tests); null restores the stand-in.
    static void Use(LocalNotifications* n);
    static void ResetStandIn();
};

/// A dialog waiting for its answer: title, message and button texts, and the
/// callback that receives the index of the pressed button (-1: dismissed).
struct PendingDialog {
    std::string title, message;
    std::vector<std::string> buttons;
    std::string link; // the store page of a rate-us dialog
    std::function<void(int)> answer;
};

class NativeDialogs {
public:
    static void Show(PendingDialog dialog);
    static const PendingDialog* Current();
    /// Gives the waiting dialog its one answer.
    static void Answer(int button);
    static void Reset();
};

} // namespace bm
