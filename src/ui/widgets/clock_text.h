#pragma once

#include "core/clock.h"
#include "ui/widgets/store_time.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace korvanta::ui {

// The Arabic locale every date and time on screen is written in (Arabic-Indic digits, "ص"/"م").
QLocale arabicLocale();

// The instant as a local clock time: "HH:mm" with the 24-hour setting, else "hh:mm" and the
// Arabic day-period marker.
QString clockText(TimePoint instant, bool time24);

// "الخميس، ٥ مارس ٢٠٢٦": weekday, day, month name, year.
QString dayText(const QDate& day);
// "الخميس، ٥ مارس": weekday, day, month name.
QString shortDayText(const QDate& day);

} // namespace korvanta::ui
