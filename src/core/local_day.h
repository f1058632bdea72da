#pragma once

#include "core/clock.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

// A calendar date of the shop's local time zone. Days of business (reports, history, sales) are
// local dates: an instant belongs to the date its local wall clock shows.
struct LocalDate {
    int year = 1970;
    unsigned month = 1;
    unsigned day = 1;

    auto operator<=>(const LocalDate&) const = default;
};

LocalDate localDateOf(TimePoint time);

// The instant the local wall clock shows `hour`:00 on the date; hour 24 is midnight starting the next
// date. A wall-clock time skipped by a daylight-saving change maps to the first instant after the gap.
TimePoint localTimeOn(LocalDate date, int hour = 0);

// "2026-03-05" with Latin digits; nothing for any other text or a date that does not exist.
std::optional<LocalDate> parseLocalDate(std::string_view text);
std::string isoText(LocalDate date);

} // namespace korvanta
