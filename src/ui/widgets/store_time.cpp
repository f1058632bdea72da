/*
 * Converts between instants and Qt's local times through a count of milliseconds since the epoch,
 * and copies calendar days field by field.
 */
#include "ui/widgets/store_time.h"

#include "core/stamp.h"

#include <chrono>

namespace korvanta::ui {

QDateTime localDateTime(TimePoint instant) {
    // Anything finer than a millisecond is cut off here, so it does not survive a trip through
    // QDateTime and back.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

TimePoint instantOf(const QDateTime& time) {
    return TimePoint(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

std::optional<QDateTime> localDateTimeOf(std::string_view stamp) {
    const std::optional<TimePoint> instant = tryDate(stamp);
    if (!instant)
        return std::nullopt;
    return localDateTime(*instant);
}

QDate localDate(TimePoint instant) {
    return localDateTime(instant).date();
}

QDate toQDate(LocalDate day) {
    return QDate(day.year, int(day.month), int(day.day));
}

// An invalid QDate reports 0 for each field, so it becomes a day of zeros.
LocalDate toLocalDate(const QDate& day) {
    return LocalDate{day.year(), unsigned(day.month()), unsigned(day.day())};
}

} // namespace korvanta::ui
