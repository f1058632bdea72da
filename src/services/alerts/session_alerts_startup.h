#pragma once

#include "services/alerts/freedesktop_notifications.h"
#include "services/alerts/media_alarm_player.h"
#include "services/alerts/session_notifications.h"
#include "services/timer_source.h"

#include <memory>

namespace korvanta {

// The alert service of the running program with the desktop's notification daemon and the
// bundled alarm sound, together with what it runs on. Start-up keeps the one instance for the
// life of the process, declared after the store so that it goes first.
class DesktopSessionAlerts {
public:
    explicit DesktopSessionAlerts(const Clock& clock);
    SessionNotifications& notifications() { return m_notifications; }

private:
    QtTimerSource m_timers;
    FreedesktopNotifications m_facility;
    MediaAlarmPlayer m_player;
    SessionNotifications m_notifications;
};

// Builds the alert service and starts its initialisation against the store without waiting for
// the daemon's answer. If initialisation fails, the service runs without system notifications and
// its statusMessage points the owner to the settings; the in-app alerts work either way.
std::unique_ptr<DesktopSessionAlerts> attachSessionAlerts(ShopStore& store, const Clock& clock);

} // namespace korvanta
