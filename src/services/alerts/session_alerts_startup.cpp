/*
 * Wires the alert service to the session bus and the bundled sound, then starts it without waiting
 * for the outcome.
 */
#include "services/alerts/session_alerts_startup.h"

#include <QDBusConnection>

namespace korvanta {

// Members are built in declaration order, so m_timers exists before the facility that takes it.
DesktopSessionAlerts::DesktopSessionAlerts(const Clock& clock)
    : m_facility(QDBusConnection::sessionBus(), clock, m_timers), m_player(MediaAlarmPlayer::bundledSoundFile()),
      m_notifications({m_facility, m_player, clock}) {}

std::unique_ptr<DesktopSessionAlerts> attachSessionAlerts(ShopStore& store, const Clock& clock) {
    auto alerts = std::make_unique<DesktopSessionAlerts>(clock);
    SessionNotifications& service = alerts->notifications();
    service.initialize(store).then([&service](const Completion& started) {
        if (started.failed())
            service.setStatusMessage(std::string(kAlertsStartupFailed));
    });
    return alerts;
}

} // namespace korvanta
