#pragma once

#include <cstdint>
#include <string>

namespace korvanta {

// An amount in hundredths of the currency unit, written as the unit with two decimals when it
// is not whole (1550 -> "15.50") and without decimals when it is (1500 -> "15"), then a space
// and the currency text. -150 -> "-1.50", -200 -> "-2".
std::string formatMoney(std::int64_t amount, const std::string& currency);

} // namespace korvanta
