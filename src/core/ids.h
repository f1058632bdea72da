#pragma once

#include "core/clock.h"

#include <cstdint>
#include <string>

namespace korvanta {

// A new record identifier: the time in microseconds since the epoch in base 36, "-", and a
// secure random integer below 2147483647 in base 36. Ids of this era sort by creation time.
std::string newId(TimePoint now);

std::string toBase36(std::uint64_t value);

} // namespace korvanta
