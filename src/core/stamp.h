#pragma once

#include "core/clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

// ISO 8601 in UTC with milliseconds, and three more digits only when the microseconds are not
// zero: 2025-03-01T18:05:09.120Z, 2025-03-01T18:05:09.120431Z.
std::string stamp(TimePoint time);

// Reads an ISO 8601 text back into an instant. Accepts a date alone, minutes, seconds and any
// fraction (kept to the microsecond), and "Z" or a numeric offset; a text without a zone is
// local time. Returns nothing for anything that is not a real calendar date and time.
std::optional<TimePoint> tryDate(std::string_view text);

// As tryDate, for texts the program wrote itself; throws std::invalid_argument otherwise.
TimePoint date(std::string_view text);

// Calendar helpers in UTC, valid far beyond the range of time_t on any platform.
std::int64_t daysFromCivil(int year, unsigned month, unsigned day);
bool isValidCivilDate(int year, unsigned month, unsigned day);

} // namespace korvanta
