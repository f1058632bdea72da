#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "domain/change_queue.h"
#include "domain/completion.h"
#include "domain/shop_store.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

class AlarmPlayer;
class NotificationFacility;

inline constexpr std::string_view kNotificationsUnsupported =
    "التنبيهات في الخلفية متاحة في نسخ Android وiOS وWindows. المتصفح ينبه أثناء فتح التطبيق فقط.";
inline constexpr std::string_view kNotificationServiceFailed = "تعذر تشغيل خدمة إشعارات النظام";
inline constexpr std::string_view kSchedulingFailed = "تعذر جدولة التنبيهات. راجع أذونات النظام.";
inline constexpr std::string_view kAlertsNotInitialized = "خدمة التنبيهات لم تتهيأ؛ أعد فتح التطبيق";
inline constexpr std::string_view kTestNotReady = "خدمة الإشعارات غير جاهزة؛ أعد فتح التطبيق";
inline constexpr std::string_view kTestNotificationSent = "تم إرسال إشعار الاختبار وتشغيل صوت التنبيه";
inline constexpr std::string_view kAlertsStartupFailed = "راجع أذونات التنبيهات في الإعدادات.";

struct SessionNotificationServices {
    NotificationFacility& facility;
    AlarmPlayer& player;
    const Clock& clock;
};

// Keeps the system notifications of the shop's timed legs in step with the records: once
// initialised it listens to the store and, after every change, rebuilds the whole schedule (a
// warning before and an alarm at each end). Rebuilds queue one behind the other, so two never
// interleave. It also shows the immediate end notification, rings and silences the in-app alarm
// and withdraws the end notifications of legs already over. It never throws at the screens: an
// operation that cannot run settles as failed with its Arabic message, and a rebuild that fails in
// the background leaves its message in statusMessage. One instance lives as long as the process,
// on the thread that owns the store; the store must outlive it.
class SessionNotifications {
public:
    explicit SessionNotifications(SessionNotificationServices services);
    ~SessionNotifications();
    SessionNotifications(const SessionNotifications&) = delete;
    SessionNotifications& operator=(const SessionNotifications&) = delete;

    Completion initialize(ShopStore& store);
    Completion reschedule(const ShopStore& store);
    Completion requestPermissions();
    bool permissionsGranted() const;
    Completion testNotification();
    Completion showSessionEnded(const Json& leg, bool sound);
    Completion ring();
    Completion stopRinging();
    Completion acknowledgeDueAlarms(const ShopStore& store);

    bool supported() const;
    bool ready() const { return m_ready; }
    const std::optional<std::string>& statusMessage() const { return m_statusMessage; }
    // Start-up writes its own message here when initialisation fails.
    void setStatusMessage(std::optional<std::string> message);
    // The completion of the last queued rebuild.
    Completion rescheduleChain() const { return m_rescheduleChain; }

    // Called whenever statusMessage changes, so a page showing it can redraw.
    std::function<void()> statusChanged;

    static std::int64_t _notificationId(std::string_view key);

private:
    Completion rescheduleNow(const ShopStore& store);
    void storeChanged();

    SessionNotificationServices m_services;
    bool m_ready = false;
    std::optional<std::string> m_statusMessage;
    ShopStore* m_store = nullptr;
    ShopStore::ListenerId m_listener = 0;
    ChangeQueue m_queue;
    Completion m_rescheduleChain = Completion::success();
    // Callbacks that may outlive this object check the token before touching it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace korvanta
