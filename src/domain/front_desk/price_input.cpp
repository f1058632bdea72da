/*
 * Turns typed text into a double, then scales it using integer arithmetic on its decimal digits.
 * typedHundredths() chains the two steps with a factor of 100, and editableAmount() goes the other
 * way, from stored hundredths to text.
 */
#include "domain/front_desk/price_input.h"

#include "core/unicode_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace korvanta {
namespace {

constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();

// a × b, or none beyond the largest 64-bit signed value.
std::optional<std::uint64_t> times(std::uint64_t a, std::uint64_t b) {
    // Dividing first tests the product without overflowing; the zero test prevents a division by
    // zero.
    if (a != 0 && b > kLargest / a)
        return std::nullopt;
    return a * b;
}

} // namespace

std::optional<double> readDecimal(std::string_view typed) {
    std::string number = trimBlanks(typed);
    // from_chars does not accept a leading plus.
    if (!number.empty() && number.front() == '+')
        number.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// For 1.005 × 100 the text is 1.005e+00, so the mantissa is 1005 and the scale -3. The factor's
// two tens raise the scale to -1. Dividing 1005 by 10 gives 100 with remainder 5, which rounds up
// to 101.
std::optional<std::int64_t> roundedTimes(double value, std::int64_t factor) {
    if (!std::isfinite(value) || factor <= 0)
        return std::nullopt;
    // The shortest text that reads back as the value holds the digits as they were typed (up to 15
    // significant ones): "[-]d[.ddd]e±x".
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view shortest(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const bool negative = shortest.front() == '-';
    const std::size_t exponentAt = shortest.find('e');
    std::uint64_t mantissa = 0;
    int digits = 0;
    for (const char c : shortest.substr(negative ? 1 : 0, exponentAt - (negative ? 1 : 0)))
        if (c != '.') {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
        }
    int exponent = 0;
    std::string_view exponentText = shortest.substr(exponentAt + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // value × factor = mantissa × factor × 10^scale; the factor's tens go into the scale.
    int scale = exponent - (digits - 1);
    auto rest = static_cast<std::uint64_t>(factor);
    // Moving the tens out keeps the product small, so fewer values hit the overflow limit.
    while (rest % 10 == 0) {
        rest /= 10;
        ++scale;
    }
    std::optional<std::uint64_t> result = times(mantissa, rest);
    for (; result && scale > 0; --scale)
        result = times(*result, 10);
    if (!result)
        return std::nullopt;
    if (scale < 0) {
        if (scale < -19) // more than 19 places below the point: less than half of one
            return 0;
        // 10^19 is the largest power of ten that fits in 64 unsigned bits, hence the limit of 19
        // places above.
        std::uint64_t divisor = 1;
        for (int i = 0; i < -scale; ++i)
            divisor *= 10;
        // Comparing with divisor - remainder avoids doubling the remainder, which could overflow.
        const std::uint64_t remainder = *result % divisor;
        *result = *result / divisor + (remainder >= divisor - remainder ? 1 : 0);
    }
    const auto magnitude = static_cast<std::int64_t>(*result);
    // Rounding was done on the magnitude, so -1.005 × 100 gives -101.
    return negative ? -magnitude : magnitude;
}

std::string editableAmount(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Negating as unsigned also works for the smallest 64-bit value, which has no positive
    // counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t cents = magnitude % 100;
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100) + '.';
    text += static_cast<char>('0' + cents / 10);
    // The tens digit is always written, the last one only when it is not zero: 4005 gives "40.05".
    if (cents % 10 != 0)
        text += static_cast<char>('0' + cents % 10);
    return text;
}

std::optional<std::int64_t> typedHundredths(std::string_view typed) {
    const std::optional<double> amount = readDecimal(typed);
    if (!amount || *amount <= 0)
        return std::nullopt;
    return roundedTimes(*amount, 100);
}

} // namespace korvanta
