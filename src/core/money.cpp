#include "core/money.h"

namespace korvanta {

std::string formatMoney(std::int64_t amount, const std::string& currency) {
    const bool negative = amount < 0;
    // Work on the magnitude as unsigned so that the most negative amount does not overflow.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 100);
    if (const std::uint64_t cents = magnitude % 100; cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        text += static_cast<char>('0' + cents % 10);
    }
    return text + " " + currency;
}

} // namespace korvanta
