#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvanta {

// What a session alert says and how it should be presented, as plain data that any notification
// facility can render: the category groups notifications where a facility groups them, and the
// presentation rows keep how the desktop of the shop's counter shows each kind of alert (scenario,
// how long it stays, which sound and whether it loops).

struct NotificationCategory {
    std::string_view identifier;
    std::string_view name;
};

enum class NotificationKind { scheduledEnd, scheduledWarning, immediateEnd, test };

struct NotificationPresentation {
    std::string_view scenario; // "alarm" or "none"
    std::string_view duration; // "long" or "short"
    std::string_view sound;    // the system sound's URI
    bool looping = false;
    bool silent = false;
};

struct Notification {
    std::int64_t id = 0;
    std::string title;
    std::string body;
    NotificationKind kind = NotificationKind::scheduledWarning;
    bool sound = false;

    bool isEnd() const { return kind != NotificationKind::scheduledWarning; }
    NotificationCategory category() const;
    NotificationPresentation presentation() const;
};

// An end alarm ("ending") or a warning, by the "sound" setting.
NotificationCategory categoryFor(bool ending, bool sound);
NotificationPresentation presentationFor(NotificationKind kind, bool sound);

inline constexpr std::string_view kEndTitlePrefix = "انتهى وقت ";
inline constexpr std::string_view kWarningTitlePrefix = "اقترب انتهاء ";
inline constexpr std::string_view kScheduledEndBody = "راجع الجهاز للتمديد أو إنهاء الجلسة.";
inline constexpr std::string_view kWarningBody = "استعد لإنهاء الجلسة أو تمديد الوقت.";
inline constexpr std::string_view kEndedBody = "راجع الجهاز لإنهاء الجلسة أو تمديد الوقت.";
inline constexpr std::string_view kUnnamedDevice = "الجهاز";
inline constexpr std::string_view kTestTitle = "اختبار تنبيه KORVANTA";
inline constexpr std::string_view kTestBody = "الصوت والإشعار الخارجي يعملان بصورة صحيحة.";

} // namespace korvanta
