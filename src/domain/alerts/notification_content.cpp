/*
 * Maps an alert's kind and the sound setting to fixed rows of channel and presentation text. The
 * two free functions hold the tables, and the members of Notification pass their own fields to
 * them. The views returned point at constants or literals, so they outlive the notification they
 * were asked from.
 */
#include "domain/alerts/notification_content.h"

namespace korvanta {
namespace {

constexpr std::string_view kEndCategoryName = "إنذار انتهاء الجلسة";
constexpr std::string_view kWarningCategoryName = "تنبيهات الجلسات";
constexpr std::string_view kLoopingAlarm = "ms-winsoundevent:Notification.Looping.Alarm1";
constexpr std::string_view kReminder = "ms-winsoundevent:Notification.Reminder";
constexpr std::string_view kDefaultSound = "ms-winsoundevent:Notification.Default";

} // namespace

NotificationCategory categoryFor(bool ending, bool sound) {
    // Without sound, ends and warnings share one identifier and differ only in the name that goes
    // with it.
    if (!sound)
        return {"sessions_silent", ending ? kEndCategoryName : kWarningCategoryName};
    if (ending)
        return {"session_ending_alarm_v2", kEndCategoryName};
    return {"sessions_warning_v2", kWarningCategoryName};
}

NotificationPresentation presentationFor(NotificationKind kind, bool sound) {
    switch (kind) {
    case NotificationKind::scheduledEnd:
        // Of all the rows only this one loops; immediateEnd names the same sound with looping off.
        return sound ? NotificationPresentation{"alarm", "long", kLoopingAlarm, true, false}
                     : NotificationPresentation{"alarm", "long", kDefaultSound, false, true};
    case NotificationKind::scheduledWarning:
        return sound ? NotificationPresentation{"none", "short", kReminder, false, false}
                     : NotificationPresentation{"none", "short", kDefaultSound, false, true};
    case NotificationKind::immediateEnd:
        return sound ? NotificationPresentation{"alarm", "long", kLoopingAlarm, false, false}
                     : NotificationPresentation{"alarm", "long", kDefaultSound, false, true};
    // Leaves the switch for the row after it, which does not look at sound, so a test is audible
    // even when built with sound false.
    case NotificationKind::test:
        break;
    }
    return {"alarm", "long", kLoopingAlarm, false, false};
}

NotificationCategory Notification::category() const {
    // The test notification always goes out on the end alarm's channel, with sound.
    return categoryFor(isEnd(), kind == NotificationKind::test || sound);
}

NotificationPresentation Notification::presentation() const {
    return presentationFor(kind, sound);
}

} // namespace korvanta
