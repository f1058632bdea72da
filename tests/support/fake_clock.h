#pragma once

#include "core/clock.h"
#include "core/stamp.h"

namespace korvanta::test {

// A clock that only moves when the test moves it.
class FakeClock final : public Clock {
public:
    explicit FakeClock(TimePoint start = date("2026-03-05T18:00:00Z")) : m_now(start) {}

    TimePoint now() const override { return m_now; }
    void set(TimePoint time) { m_now = time; }
    void advance(Microseconds by) { m_now += by; }

private:
    TimePoint m_now;
};

} // namespace korvanta::test
