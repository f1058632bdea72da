/*
 * Builds the Arabic wording of the end-of-session dialog from a leg's record, filling in for a
 * missing device name.
 */
#include "services/alerts/session_end_dialog_text.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/alerts/notification_content.h"

#include <QDateTime>
#include <QLocale>

#include <optional>

namespace korvanta {

SessionEndDialogText sessionEndDialogText(const Json& leg, bool time24) {
    QString device = QString::fromStdString(text(leg, "deviceName"));
    if (device.isEmpty())
        device = QString::fromUtf8(kUnnamedDevice.data(), static_cast<qsizetype>(kUnnamedDevice.size()));
    QString endTime;
    // A missing or unreadable end leaves endTime empty; the sentence is still shown, only without
    // a time.
    if (const std::optional<TimePoint> end = tryDate(textView(leg, "end"))) {
        // The stored end is an instant, so it is converted to local time before the clock time is
        // taken. An end at 18:05 local gives 18:05 with time24, otherwise 06:05 and the locale's
        // afternoon marker, in the locale's digits.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(end->time_since_epoch()).count();
        endTime = QLocale(QStringLiteral("ar"))
                      .toString(QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().time(),
                                time24 ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm a"));
    }
    return {QStringLiteral("انتهى وقت الجلسة"), device,
            QStringLiteral("انتهت الجلسة الساعة ") + endTime + QStringLiteral("\n") +
                QString::fromUtf8(kEndedBody.data(), static_cast<qsizetype>(kEndedBody.size())),
            QStringLiteral("تم، فهمت")};
}

} // namespace korvanta
