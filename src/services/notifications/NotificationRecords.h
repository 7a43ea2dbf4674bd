/*
 * Declares plain records whose static Describe pairs each listed member with a text name for a
 * Fields object. The settings reach templates and a channel through links rather than holding
 * them, so a link can be empty and MainChannel() may answer null. The cache stands apart from the
 * settings: it stores only text ids with their numbers, and SetId and TryGetId are its way in and
 * out.
 */
#pragma once
// The data of local notifications: templates with localized keys, channels,
// a notifications module's settings and the cache that pairs a text id with
// a scheduled number. No module schedules with them yet.
#include "framework/modules/Module.h"
#include "framework/modules/ModuleLink.h"
#include "framework/util/Link.h"

#include <array>

namespace bm {

class Notification : public Asset {
public:
    std::string titleKey, textKey, smallIconId, largeIconId;
    static void Describe(Fields<Notification>& f) {
        // The quoted names are separate from the members' own, so renaming a member in C++ leaves
        // the described name unchanged.
        f("titleKey", &Notification::titleKey)("textKey", &Notification::textKey)(
            "smallIconId", &Notification::smallIconId)("largeIconId", &Notification::largeIconId);
    }
};

class NotificationLink : public LinkTo<Notification> {
public:
    using LinkTo::LinkTo;
    /// The resources path, which is the notification's text id.
    const std::string& Id() const { return GetPath(); }
};

enum class NotificationImportance : int32_t { None = 0, Low = 1, High = 2 };
template <>
struct EnumNames<NotificationImportance> {
    // The names stand in the order of the values: "High" is at index 2, the value of High. A new
    // importance needs its name at the matching index and a larger array.
    static constexpr std::array<const char*, 3> names{"None", "Low", "High"};
};

class NotificationChannel : public Asset {
public:
    std::string id, nameKey, description;
    NotificationImportance importance = NotificationImportance::High;
    static void Describe(Fields<NotificationChannel>& f) {
        f("id", &NotificationChannel::id)("nameKey", &NotificationChannel::nameKey)(
            "description", &NotificationChannel::description)("importance", &NotificationChannel::importance);
    }
};

class NotificationChannelLink : public LinkTo<NotificationChannel> {
public:
    using LinkTo::LinkTo;
};

class NotificationsConfig : public ModuleConfig {
public:
    struct ComeBackNotification {
        int32_t hours = 0;
        NotificationLink notification;
        static void Describe(Fields<ComeBackNotification>& f) {
            f("hours", &ComeBackNotification::hours)("notification", &ComeBackNotification::notification);
        }
    };
    std::vector<ComeBackNotification> comeBackNotifications;
    // May be empty or without a value; MainChannel() tests both before it hands out the pointer.
    NotificationChannelLink defaultChannel;
    int32_t minSecondsUntilFirstNotification = 300;
    std::string defaultSmallIcon = "icon_small";
    std::string defaultLargeIcon = "icon_large";

    const std::vector<ComeBackNotification>& GetComeBackNotifications() const { return comeBackNotifications; }
    NotificationChannel* MainChannel() const;
    int32_t MinSecondsUntilFirstNotification() const { return minSecondsUntilFirstNotification; }
    const std::string& DefaultSmallIcon() const { return defaultSmallIcon; }
    const std::string& DefaultLargeIcon() const { return defaultLargeIcon; }

    static void Describe(Fields<NotificationsConfig>& f) {
        // Adds the base class's fields; without it only the five listed below would be described.
        f.Inherit<ModuleConfig>();
        f("comeBackNotifications", &NotificationsConfig::comeBackNotifications)("defaultChannel",
                                                                                &NotificationsConfig::defaultChannel)(
            "minSecondsUntilFirstNotification", &NotificationsConfig::minSecondsUntilFirstNotification)(
            "defaultSmallIcon", &NotificationsConfig::defaultSmallIcon)("defaultLargeIcon",
                                                                        &NotificationsConfig::defaultLargeIcon);
    }
};

struct NotificationsCache {
    struct NotificationCache {
        std::string notificationId;
        // Zero is an ordinary number here, since TryGetId reports a missing entry as -1.
        int32_t id = 0;
        static void Describe(Fields<NotificationCache>& f) {
            f("notificationId", &NotificationCache::notificationId)("id", &NotificationCache::id);
        }
    };
    // Neither TryGetId nor SetId looks at this flag, so a caller that cares must test it.
    bool enabled = true;
    std::vector<NotificationCache> notifications;

    /// The number of the first entry with that text id; -1 and false when none.
    bool TryGetId(const std::string& notificationId, int32_t& id) const;
    /// Keeps one entry per text id, the newest last.
    void SetId(const std::string& notificationId, int32_t id);

    static void Describe(Fields<NotificationsCache>& f) {
        f("enabled", &NotificationsCache::enabled)("notifications", &NotificationsCache::notifications);
    }
};

} // namespace bm
