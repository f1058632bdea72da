/*
 * Reads the system clock, cut to microseconds, and offers one shared instance created on first
 * use.
 */
#include "core/clock.h"

namespace korvanta {

TimePoint SystemClock::now() const {
    return std::chrono::time_point_cast<Microseconds>(std::chrono::system_clock::now());
}

const SystemClock& SystemClock::instance() {
    static const SystemClock clock;
    return clock;
}

} // namespace korvanta
