#pragma once

#include <chrono>

namespace korvanta {

// An instant, to the microsecond. Timestamps in records carry exactly this precision.
using Microseconds = std::chrono::microseconds;
using TimePoint = std::chrono::sys_time<Microseconds>;

// Every reading of the current time goes through a Clock so that tests can move time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SystemClock final : public Clock {
public:
    TimePoint now() const override;
    static const SystemClock& instance();
};

} // namespace korvanta
