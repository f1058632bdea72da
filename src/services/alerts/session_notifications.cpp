/*
 * Store changes drive this code: each one queues a rebuild that reads the current legs, withdraws
 * what is scheduled and schedules it anew. initialize opens the way by setting m_ready and adding
 * the store listener once the facility has answered; rebuilding, testing, showing an ended session
 * and acknowledging alarms look at m_ready first. Replies from the facility check m_alive before
 * they touch the object. Problems found in the background end up in the status message, which the
 * next successful rebuild clears.
 */
#include "services/alerts/session_notifications.h"

#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "domain/alerts/alert_schedule.h"
#include "domain/alerts/notification_ids.h"
#include "services/alerts/alarm_player.h"
#include "services/alerts/notification_facility.h"

#include <exception>

namespace korvanta {
SessionNotifications::SessionNotifications(SessionNotificationServices services) : m_services(services) {
    // The refusal's own description is dropped; the owner sees the fixed Arabic message instead.
    m_services.facility.deliveryFailed = [alive = std::weak_ptr<bool>(m_alive), this](const std::string&) {
        if (alive.lock())
            setStatusMessage(std::string(kSchedulingFailed));
    };
}

SessionNotifications::~SessionNotifications() {
    // The facility is only referenced and can outlive this object, so its callback is removed
    // here. The listener captures this as well and has to leave the store, which must still exist.
    m_services.facility.deliveryFailed = nullptr;
    if (m_store)
        m_store->removeListener(m_listener);
}

bool SessionNotifications::supported() const {
    return m_services.facility.supported();
}

std::int64_t SessionNotifications::_notificationId(std::string_view key) {
    return notificationId(key);
}

void SessionNotifications::setStatusMessage(std::optional<std::string> message) {
    // An equal message is no change, so successful rebuilds that clear an already empty status do
    // not trigger redraws.
    if (message == m_statusMessage)
        return;
    m_statusMessage = std::move(message);
    if (statusChanged)
        statusChanged();
}

Completion SessionNotifications::initialize(ShopStore& store) {
    // Once a store is attached, a further call succeeds without adding a second listener.
    if (!supported() || m_store)
        return Completion::success();
    Completion done;
    m_services.facility.initialize().then(
        [this, alive = std::weak_ptr<bool>(m_alive), &store, done](const Completion& started) {
            if (!alive.lock())
                return;
            if (started.failed()) {
                done.fail(refusal(kNotificationServiceFailed));
                return;
            }
            // Ready and listening are set before the first rebuild. If that rebuild fails, done
            // fails too, but later store changes still try again.
            m_ready = true;
            m_store = &store;
            m_listener = store.addListener([this] { storeChanged(); });
            reschedule(store).then([done](const Completion& first) { done.settleLike(first); });
        });
    return done;
}

void SessionNotifications::storeChanged() {
    reschedule(*m_store).then([this, alive = std::weak_ptr<bool>(m_alive)](const Completion& rebuilt) {
        if (alive.lock() && rebuilt.failed())
            setStatusMessage(std::string(kSchedulingFailed));
    });
}

Completion SessionNotifications::reschedule(const ShopStore& store) {
    if (!supported())
        return Completion::success();
    // Entries are computed when the queued job runs, not when it is queued, so a rebuild that had
    // to wait still uses the latest records.
    m_rescheduleChain = m_queue.enqueue([this, &store] { return rescheduleNow(store); });
    return m_rescheduleChain;
}

Completion SessionNotifications::rescheduleNow(const ShopStore& store) {
    if (!m_ready)
        return Completion::refused(kAlertsNotInitialized);
    // Entries and settings are read before anything is withdrawn, so an exception here leaves the
    // old schedule in place. Withdrawing everything first also removes alarms of legs that have
    // since ended or changed.
    const std::vector<ScheduleEntry> entries = alertSchedule(store, m_services.clock.now());
    const bool sound = alertSoundOn(*store.settings());
    m_services.facility.cancelAllScheduled();
    for (const ScheduleEntry& entry : entries)
        m_services.facility.schedule(scheduledNotification(entry, sound), entry.at);
    // Reached only when every entry was accepted; a throw from schedule skips it and keeps the
    // earlier message.
    setStatusMessage(std::nullopt);
    return Completion::success();
}

Completion SessionNotifications::requestPermissions() {
    if (!supported())
        return Completion::refused(kNotificationsUnsupported);
    return m_services.facility.requestPermission();
}

bool SessionNotifications::permissionsGranted() const {
    return m_services.facility.permissionGranted();
}

Completion SessionNotifications::testNotification() {
    if (!m_ready)
        return Completion::refused(kTestNotReady);
    Completion done;
    // If the object is gone, done still succeeds so that nobody waits on it forever. The
    // korvanta:: qualifier below is needed because the member of the same name hides the free
    // function.
    requestPermissions().then([this, alive = std::weak_ptr<bool>(m_alive), done](const Completion&) {
        if (!alive.lock())
            return done.succeed();
        // Shown even when the request was declined: the test is how the owner finds that out.
        m_services.facility.show(korvanta::testNotification());
        ring();
        done.succeed();
    });
    return done;
}

Completion SessionNotifications::showSessionEnded(const Json& leg, bool sound) {
    if (!m_ready)
        return Completion::success();
    m_services.facility.show(sessionEndedNotification(leg, sound));
    if (sound)
        ring();
    return Completion::success();
}

Completion SessionNotifications::ring() {
    m_services.player.stop();
    m_services.player.playLooping();
    return Completion::success();
}

Completion SessionNotifications::stopRinging() {
    m_services.player.stop();
    return Completion::success();
}

Completion SessionNotifications::acknowledgeDueAlarms(const ShopStore& store) {
    if (!m_ready)
        return Completion::success();
    m_services.player.stop();
    const TimePoint now = m_services.clock.now();
    for (const RecordPtr& leg : store.active()) {
        if (!has(*leg, "end"))
            continue;
        const std::optional<TimePoint> end = tryDate(textView(*leg, "end"));
        // An end equal to now counts as due. The id is derived from the leg's notification key, so
        // nothing has to be remembered between scheduling and withdrawing.
        if (end && *end <= now)
            m_services.facility.cancel(notificationId(notificationKey(*leg)));
    }
    return Completion::success();
}

} // namespace korvanta
