#pragma once

#include <cstdint>
#include <string>

namespace korvanta {

// The numbers of the reports page as the page writes them, with their rounding rules, so the page
// only places texts.

// Seconds as hours with one decimal: 5400 -> "1.5", 0 -> "0.0".
std::string hoursText(std::int64_t seconds);

// The change of value against the previous day in whole percent with its sign and "٪"; "—" when the
// previous day had no value. value 150, previous 200 -> "-25٪".
std::string changeText(std::int64_t value, std::int64_t previous);

// Tenths of a percent with one decimal, or "0" when there is no device to measure against.
std::string occupancyText(std::int64_t tenths, std::size_t deviceCount);

// "09:00", written left to right whatever the page direction.
std::string hourLabel(int hour);

// Seconds in whole minutes, halves up: 90 -> 2.
std::int64_t roundedMinutes(std::int64_t seconds);

} // namespace korvanta
