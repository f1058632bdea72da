/*
 * Builds record ids from a time and a random draw, both written in base 36. The random part makes
 * ids created in the same microsecond unlikely to collide.
 */
#include "core/ids.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace korvanta {
namespace {

constexpr std::uint32_t kRandomBound = 2147483647; // values 0 .. 2147483646

std::uint32_t secureRandomBelowBound() {
    for (;;) {
        unsigned char bytes[4];
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            throw std::runtime_error("secure random source unavailable");
        std::uint32_t value;
        std::memcpy(&value, bytes, sizeof value);
        // Clearing the top bit leaves 0 .. 2^31-1, so a draw repeats only for one value in 2^31.
        value &= 0x7fffffffU;
        // Rejecting the single value 2^31-1 keeps the draw uniform over 0 .. 2^31-2.
        if (value < kRandomBound)
            return value;
    }
}

} // namespace

std::string toBase36(std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text;
    // Digits come out lowest first, hence the reverse below: 71 gives 'z', then '1', so "1z".
    // Testing at the end makes zero "0" instead of empty text.
    do {
        text.push_back(digits[value % 36]);
        value /= 36;
    } while (value != 0);
    std::reverse(text.begin(), text.end());
    return text;
}

std::string newId(TimePoint now) {
    const auto micros = now.time_since_epoch().count();
    // A time before the epoch counts as 0, because the unsigned cast would turn it into a huge
    // number.
    return toBase36(static_cast<std::uint64_t>(micros < 0 ? 0 : micros)) + "-" + toBase36(secureRandomBelowBound());
}

} // namespace korvanta
