#pragma once

#include "core/clock.h"
#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvanta {

// The price of play. A leg is charged for every started billing block at the hourly rate fixed when
// it was made; once a leg holds a "total" that stored price is final whatever the clock says. Money
// is in hundredths, rates in hundredths per hour. Everything here is a pure read of the records it
// is given and takes the current time as an argument, so that one screen refresh prices everything
// at the same instant.

// Whole seconds played: from "start" to "closed", or to now while the leg runs; never negative.
std::int64_t elapsedSeconds(const Json& leg, TimePoint now);

std::int64_t cost(const Json& leg, TimePoint now);

// "01:02:05"; negative seconds (overtime) get a leading minus sign U+2212.
std::string timerText(std::int64_t seconds);

// The hourly rate of a new leg on the device. The group rate applies only to a leg made for a group
// session; billing "player" multiplies the chosen rate by the players.
std::int64_t hourlyRate(const Json& device, std::int64_t players, bool forGroup, std::string_view billing);

} // namespace korvanta
