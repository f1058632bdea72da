#pragma once

#include "services/alerts/notification_facility.h"

#include <QDBusConnection>
#include <QObject>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korvanta {

class ServiceTimer;
class TimerSource;

// Desktop notifications through the freedesktop notification daemon on the session bus. The
// daemon cannot show anything at a later instant, and the program keeps running while its window
// is minimised, so the schedule lives here: every second the due entries are compared with the
// wall clock (not with a countdown), which keeps them right across clock changes and suspend; an
// entry that fell due while the machine slept shows on wake-up. Calls to the daemon never wait:
// replies arrive through the event loop, and a notification changed or withdrawn while its call is
// in flight is corrected when the reply comes.
class FreedesktopNotifications final : public QObject, public NotificationFacility {
    Q_OBJECT

public:
    static constexpr int kCallTimeoutMs = 5000;

    FreedesktopNotifications(QDBusConnection bus, const Clock& clock, TimerSource& timers, QObject* parent = nullptr);
    ~FreedesktopNotifications() override;

    bool supported() const override { return true; }
    Completion initialize() override;
    void show(const Notification& notification) override;
    void schedule(const Notification& notification, TimePoint at) override;
    void cancel(std::int64_t id) override;
    void cancelAllScheduled() override;

    struct Scheduled {
        TimePoint at;
        Notification notification;
    };
    const std::vector<Scheduled>& scheduled() const { return m_scheduled; }

    // Shows every scheduled notification whose instant has come; the timer calls it each second.
    void deliverDue();

private:
    struct OnScreen {
        quint32 serverId = 0; // the daemon's id, 0 until its first reply
        bool inFlight = false;
        std::optional<Notification> next; // shown after the reply of the call in flight
        bool closeWanted = false;
    };
    void send(const Notification& notification);
    void sent(std::int64_t id, std::optional<quint32> serverId, const QString& error);
    void close(quint32 serverId);

    QDBusConnection m_bus;
    const Clock& m_clock;
    std::unique_ptr<ServiceTimer> m_timer;
    std::vector<Scheduled> m_scheduled;
    std::map<std::int64_t, OnScreen> m_onScreen;
};

} // namespace korvanta
