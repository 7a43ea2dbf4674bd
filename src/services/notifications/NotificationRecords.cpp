/*
 * Looks up the default channel in the settings and keeps the cache's pairs of text id and number
 * in a plain list.
 */
#include "services/notifications/NotificationRecords.h"

#include <algorithm>

namespace bm {

NotificationChannel* NotificationsConfig::MainChannel() const {
    if (defaultChannel.IsEmpty() || !defaultChannel.HasValue()) return nullptr;
    return defaultChannel.Value();
}

bool NotificationsCache::TryGetId(const std::string& notificationId, int32_t& id) const {
    for (auto& n : notifications)
        if (n.notificationId == notificationId) {
            id = n.id;
            return true;
        }
    id = -1;
    return false;
}

void NotificationsCache::SetId(const std::string& notificationId, int32_t id) {
    // Removing first keeps ids unique: a:1, b:2 after SetId("a", 3) becomes b:2, a:3.
    std::erase_if(notifications, [&](const NotificationCache& n) { return n.notificationId == notificationId; });
    notifications.push_back({notificationId, id});
}

} // namespace bm
