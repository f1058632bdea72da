#include "domain/billing/billing.h"

#include "core/record.h"
#include "core/stamp.h"

#include <cmath>
#include <cstdio>

namespace korvanta {

std::int64_t elapsedSeconds(const Json& leg, TimePoint now) {
    const TimePoint start = date(text(leg, "start"));
    const TimePoint end = has(leg, "closed") ? date(text(leg, "closed")) : now;
    const std::int64_t seconds = (end - start).count() / 1'000'000;
    return seconds < 0 ? 0 : seconds;
}

std::int64_t cost(const Json& leg, TimePoint now) {
    if (has(leg, "total"))
        return integerOr(leg, "total", 0);
    const std::int64_t elapsed = elapsedSeconds(leg, now);
    // A block below one minute would divide by zero; only foreign data can carry one, and it bills as
    // the default block rather than stopping every screen that prices the leg.
    const std::int64_t rounding = integerOr(leg, "rounding", 1);
    const std::int64_t block = (rounding < 1 ? 1 : rounding) * 60;
    const std::int64_t blocks = (elapsed + block - 1) / block;
    const double price = static_cast<double>(blocks) * static_cast<double>(block) *
                         static_cast<double>(integerOr(leg, "rate", 0)) / 3600.0;
    return static_cast<std::int64_t>(std::round(price));
}

std::string timerText(std::int64_t seconds) {
    // The magnitude as unsigned, so that the most negative value does not overflow.
    const std::uint64_t s = seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    char digits[48];
    std::snprintf(digits, sizeof digits, "%02llu:%02llu:%02llu", static_cast<unsigned long long>(s / 3600),
                  static_cast<unsigned long long>(s / 60 % 60), static_cast<unsigned long long>(s % 60));
    return (seconds < 0 ? "\u2212" : "") + std::string(digits);
}

std::int64_t hourlyRate(const Json& device, std::int64_t players, bool forGroup, std::string_view billing) {
    std::int64_t base;
    if (forGroup && has(device, "groupRate"))
        base = integerOr(device, "groupRate", 0);
    else if (players >= 2 && has(device, "multiplayerRate"))
        base = integerOr(device, "multiplayerRate", 0);
    else
        base = integerOr(device, "rate", 0);
    return billing == "player" ? base * players : base;
}

} // namespace korvanta
