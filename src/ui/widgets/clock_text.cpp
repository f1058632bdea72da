#include "ui/widgets/clock_text.h"

#include <QDateTime>

#include <chrono>

namespace korvanta::ui {
namespace {

QDateTime localDateTime(TimePoint instant) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

} // namespace

QLocale arabicLocale() {
    return QLocale(QLocale::Arabic, QLocale::Egypt);
}

QString clockText(TimePoint instant, bool time24) {
    return arabicLocale().toString(localDateTime(instant).time(),
                                   time24 ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm ap"));
}

QDate localDate(TimePoint instant) {
    return localDateTime(instant).date();
}

QString dayText(const QDate& day) {
    return arabicLocale().toString(day, QStringLiteral("dddd، d MMMM yyyy"));
}

QString shortDayText(const QDate& day) {
    return arabicLocale().toString(day, QStringLiteral("dddd، d MMMM"));
}

} // namespace korvanta::ui
