/*
 * Converts between instants and calendar dates in the local time zone, and between dates and their
 * ISO text. The C library supplies the zone rules, through localtime_r in one direction and mktime
 * in the other; the text functions involve no zone.
 */
#include "core/local_day.h"

#include "core/stamp.h"

#include <cstdio>
#include <ctime>

namespace korvanta {

LocalDate localDateOf(TimePoint time) {
    // Whole seconds rounded down, so that an instant just before midnight stays on its date.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
    const auto utc = static_cast<std::time_t>(seconds);
    std::tm parts{};
    ::localtime_r(&utc, &parts);
    return {parts.tm_year + 1900, static_cast<unsigned>(parts.tm_mon + 1), static_cast<unsigned>(parts.tm_mday)};
}

TimePoint localTimeOn(LocalDate date, int hour) {
    std::tm parts{};
    parts.tm_year = date.year - 1900;
    parts.tm_mon = static_cast<int>(date.month) - 1;
    parts.tm_mday = static_cast<int>(date.day);
    // mktime carries hour 24 over into hour 0 of the next day, across month and year ends too.
    parts.tm_hour = hour;
    // -1 lets mktime decide whether daylight saving applies on that date; a fixed 0 or 1 could put
    // the result an hour off.
    parts.tm_isdst = -1;
    const std::time_t utc = std::mktime(&parts);
    return TimePoint(std::chrono::seconds(utc));
}

std::optional<LocalDate> parseLocalDate(std::string_view text) {
    // The fixed length keeps the indexes below in range, and unpadded forms such as "2026-3-5" are
    // refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int fields[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int field = 0; field < 3; ++field)
        for (std::size_t i = 0; i < lengths[field]; ++i) {
            const char c = text[starts[field] + i];
            if (c < '0' || c > '9')
                return std::nullopt;
            fields[field] = fields[field] * 10 + (c - '0');
        }
    const LocalDate date{fields[0], static_cast<unsigned>(fields[1]), static_cast<unsigned>(fields[2])};
    // Well-formed digits can still name no day, such as 2026-02-30.
    if (!isValidCivilDate(date.year, date.month, date.day))
        return std::nullopt;
    return date;
}

std::string isoText(LocalDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", date.year, date.month, date.day);
    return text;
}

} // namespace korvanta
