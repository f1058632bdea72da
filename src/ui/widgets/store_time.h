#pragma once

#include "core/clock.h"
#include "core/local_day.h"

#include <QDate>
#include <QDateTime>

#include <optional>
#include <string_view>

namespace korvanta::ui {

// Where the store's times meet Qt's: instants (TimePoint, written in records as stamps) shown and
// chosen as local dates and times, and the shop's calendar days (LocalDate) as QDate.

QDateTime localDateTime(TimePoint instant);
TimePoint instantOf(const QDateTime& time);
// The instant a stored stamp names, as a local date and time; none for text that is not a stamp.
std::optional<QDateTime> localDateTimeOf(std::string_view stamp);

QDate localDate(TimePoint instant);
QDate toQDate(LocalDate day);
LocalDate toLocalDate(const QDate& day);

} // namespace korvanta::ui
