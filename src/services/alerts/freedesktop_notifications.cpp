/*
 * Shows, schedules and withdraws desktop notifications through asynchronous D-Bus calls. Scheduled
 * entries wait in m_scheduled, ordered by time, until deliverDue passes them to show. For each
 * notification id, m_onScreen tracks the daemon's id and whether a Notify call is pending. While
 * one is pending, show and cancel just record what is wanted, and sent acts on it when the reply
 * arrives, so an id has at most one Notify call in flight.
 */
#include "services/alerts/freedesktop_notifications.h"

#include "core/state_error.h"
#include "services/alerts/notify_arguments.h"
#include "services/timer_source.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <algorithm>
#include <chrono>

namespace korvanta {
namespace {

QDBusMessage methodCall(const char* method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(kNotificationsService),
                                          QString::fromLatin1(kNotificationsPath),
                                          QString::fromLatin1(kNotificationsInterface), QString::fromLatin1(method));
}

} // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, const Clock& clock, TimerSource& timers,
                                                   QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_clock(clock), m_timer(timers.makeTimer()) {}

FreedesktopNotifications::~FreedesktopNotifications() = default;

Completion FreedesktopNotifications::initialize() {
    // Without a connection there is no daemon to ask, so the refusal is returned at once.
    if (!m_bus.isConnected())
        return Completion::refused("no session bus");
    Completion done;
    auto* watcher =
        new QDBusPendingCallWatcher(m_bus.asyncCall(methodCall("GetServerInformation"), kCallTimeoutMs), this);
    // The watcher is a child of this object, so it goes away with it if no reply comes first.
    // Inside its own signal it must be released with deleteLater, not deleted directly.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [done](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (call->isError())
            done.fail(refusal(call->error().message().toStdString()));
        else
            done.succeed();
    });
    return done;
}

void FreedesktopNotifications::schedule(const Notification& notification, TimePoint at) {
    // Scheduling an id again replaces its earlier entry, whatever its time was.
    std::erase_if(m_scheduled, [&](const Scheduled& entry) { return entry.notification.id == notification.id; });
    // Keeps the list sorted, which deliverDue relies on when it stops at the first entry not yet
    // due. An entry with an equal time goes behind those already there.
    const auto place = std::upper_bound(m_scheduled.begin(), m_scheduled.end(), at,
                                        [](TimePoint time, const Scheduled& entry) { return time < entry.at; });
    m_scheduled.insert(place, {at, notification});
    if (!m_timer->isActive())
        m_timer->start(std::chrono::seconds(1), true, [this] { deliverDue(); });
}

void FreedesktopNotifications::deliverDue() {
    const TimePoint now = m_clock.now();
    std::vector<Scheduled> due;
    // With now at 12:00:10 and entries at 12:00:05, 12:00:10 and 12:00:11, the first two are taken
    // and the third stays.
    while (!m_scheduled.empty() && m_scheduled.front().at <= now) {
        due.push_back(std::move(m_scheduled.front()));
        m_scheduled.erase(m_scheduled.begin());
    }
    if (m_scheduled.empty())
        m_timer->stop();
    // Shown after the due entries have left m_scheduled and the timer has been settled, so the
    // loop does not depend on the schedule.
    for (const Scheduled& entry : due)
        show(entry.notification);
}

void FreedesktopNotifications::cancelAllScheduled() {
    m_scheduled.clear();
    m_timer->stop();
}

void FreedesktopNotifications::cancel(std::int64_t id) {
    // The timer is left running even if this empties the list; the next deliverDue stops it.
    std::erase_if(m_scheduled, [id](const Scheduled& entry) { return entry.notification.id == id; });
    const auto shown = m_onScreen.find(id);
    if (shown == m_onScreen.end())
        return;
    // The daemon's id may not be known yet, so the close waits for the reply. The entry must stay
    // in the map for sent to find it, and a queued replacement is dropped because it was cancelled
    // as well.
    if (shown->second.inFlight) {
        shown->second.closeWanted = true;
        shown->second.next.reset();
        return;
    }
    close(shown->second.serverId);
    m_onScreen.erase(shown);
}

void FreedesktopNotifications::show(const Notification& notification) {
    OnScreen& shown = m_onScreen[notification.id];
    // A later show overrides a cancel that is still waiting for its reply.
    shown.closeWanted = false;
    if (shown.inFlight) {
        // Only the newest content is kept: if B and then C are shown while A is in flight, C is
        // sent after the reply and B is never sent.
        shown.next = notification;
        return;
    }
    send(notification);
}

void FreedesktopNotifications::send(const Notification& notification) {
    OnScreen& shown = m_onScreen[notification.id];
    shown.inFlight = true;
    QDBusMessage call = methodCall("Notify");
    // The id from an earlier reply lets the daemon replace the notification already on screen; 0
    // asks for a new one.
    call.setArguments(notifyArguments(notification, shown.serverId));
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, id = notification.id](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<quint32> reply = *w;
                if (reply.isError())
                    sent(id, std::nullopt, reply.error().message());
                else
                    sent(id, reply.value(), QString());
            });
}

void FreedesktopNotifications::sent(std::int64_t id, std::optional<quint32> serverId, const QString& error) {
    const auto shown = m_onScreen.find(id);
    if (shown == m_onScreen.end())
        return;
    OnScreen& state = shown->second;
    state.inFlight = false;
    // A failed call leaves the earlier serverId in place, since the previous notification may
    // still be on screen.
    if (serverId)
        state.serverId = *serverId;
    else if (deliveryFailed)
        deliveryFailed(error.toStdString());
    // Checked before next because a cancel outranks the content that was sent. After a failed
    // first call serverId is 0 and close does nothing.
    if (state.closeWanted) {
        close(state.serverId);
        m_onScreen.erase(shown);
        return;
    }
    if (state.next) {
        // Copied out before the reset, because send needs the content after the optional has been
        // emptied.
        const Notification next = *state.next;
        state.next.reset();
        send(next);
        return;
    }
    // Nothing was ever shown, so the entry has no use. If a replacement fails while serverId is 7,
    // the entry stays so that cancel can still close 7.
    if (!serverId && state.serverId == 0)
        m_onScreen.erase(shown);
}

void FreedesktopNotifications::close(quint32 serverId) {
    if (serverId == 0)
        return;
    QDBusMessage call = methodCall("CloseNotification");
    call.setArguments({serverId});
    // Closing a notification the user already dismissed is an error nobody needs to hear about.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kCallTimeoutMs), this);
    // The reply is not examined; the connection only frees the watcher.
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
}

} // namespace korvanta
