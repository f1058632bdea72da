/*
 * Formats report numbers with integer arithmetic alone, so no floating-point error can tip a
 * rounding. The functions split a signed value into magnitude and sign, round the magnitude with
 * roundedRatio and put the sign back where the text needs one.
 */
#include "domain/reports/report_texts.h"

#include <cstdio>

namespace korvanta {
namespace {

std::uint64_t magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// |x| / |y| rounded to the nearest whole number, halves away from zero, exactly.
std::uint64_t roundedRatio(std::uint64_t x, std::uint64_t y) {
    // y must not be 0, and 2 * x + y must fit in 64 bits.
    return (2 * x + y) / (2 * y);
}

std::string tenthsText(std::uint64_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

std::string hoursText(std::int64_t seconds) {
    // 360 seconds are a tenth of an hour. -170 seconds round to "0.0", which is why the minus
    // depends on the text.
    const std::string text = tenthsText(roundedRatio(magnitude(seconds), 360));
    return seconds < 0 && text != "0.0" ? "-" + text : text;
}

std::string changeText(std::int64_t value, std::int64_t previous) {
    if (previous == 0)
        return "—";
    const std::int64_t difference = value - previous;
    const std::uint64_t percent = roundedRatio(magnitude(difference) * 100, magnitude(previous));
    // The sign is that of difference / previous, and it is dropped when the percentage rounds to
    // 0: 999 after 1000 gives "0٪", not "-0٪".
    const bool negative = (difference < 0) != (previous < 0);
    return (negative && percent != 0 ? "-" : "") + std::to_string(percent) + "٪";
}

std::string occupancyText(std::int64_t tenths, std::size_t deviceCount) {
    if (deviceCount == 0)
        return "0";
    return tenthsText(magnitude(tenths));
}

std::string hourLabel(int hour) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:00", hour);
    return text;
}

std::int64_t roundedMinutes(std::int64_t seconds) {
    return seconds < 0 ? 0 : static_cast<std::int64_t>(roundedRatio(magnitude(seconds), 60));
}

} // namespace korvanta
