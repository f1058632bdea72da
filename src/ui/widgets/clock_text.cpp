/*
 * Writes times and days in one Arabic locale; an instant is first turned into local time, while a
 * day is already a plain date.
 */
#include "ui/widgets/clock_text.h"

#include "ui/widgets/store_time.h"

namespace korvanta::ui {

QLocale arabicLocale() {
    return QLocale(QLocale::Arabic, QLocale::Egypt);
}

// The "ap" marker makes "hh" count to twelve: 15:05 is written as 03:05 with the afternoon marker.
QString clockText(TimePoint instant, bool time24) {
    return arabicLocale().toString(localDateTime(instant).time(),
                                   time24 ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm ap"));
}

QString dayText(const QDate& day) {
    return arabicLocale().toString(day, QStringLiteral("dddd، d MMMM yyyy"));
}

QString shortDayText(const QDate& day) {
    return arabicLocale().toString(day, QStringLiteral("dddd، d MMMM"));
}

} // namespace korvanta::ui
