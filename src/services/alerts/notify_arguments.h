#pragma once

#include "domain/alerts/notification_content.h"

#include <QVariantList>

namespace korvanta {

// The arguments of org.freedesktop.Notifications.Notify for one of our notifications, in the
// order the method takes them: app_name, replaces_id, app_icon, summary, body, actions, hints,
// expire_timeout. End alarms go out critical and stay until withdrawn; a silent notification asks
// the daemon to suppress its sound.
QVariantList notifyArguments(const Notification& notification, quint32 replacesId);

inline constexpr char kNotificationsService[] = "org.freedesktop.Notifications";
inline constexpr char kNotificationsPath[] = "/org/freedesktop/Notifications";
inline constexpr char kNotificationsInterface[] = "org.freedesktop.Notifications";
inline constexpr char kApplicationName[] = "Korvanta";

} // namespace korvanta
