#pragma once

#include "services/timer_source.h"
#include "support/fake_clock.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace korvanta::test {

// Timers that fire only when the test moves the fake clock past them, in the order they fall due.
class ManualTimerSource final : public TimerSource {
public:
    explicit ManualTimerSource(FakeClock& clock) : m_clock(clock) {}

    std::unique_ptr<ServiceTimer> makeTimer() override {
        auto timer = std::make_unique<Timer>(*this);
        m_timers.push_back(timer.get());
        return timer;
    }

    // Moves the clock by `by`, firing every timer that falls due on the way at its own instant.
    void advance(Microseconds by) {
        const TimePoint end = m_clock.now() + by;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* timer : m_timers)
                if (timer->due && *timer->due <= end && (!next || *timer->due < *next->due))
                    next = timer;
            if (!next)
                break;
            m_clock.set(*next->due);
            next->due = next->repeating ? std::optional<TimePoint>(*next->due + next->interval) : std::nullopt;
            auto fire = next->fire; // the callback may restart or destroy the timer
            fire();
        }
        m_clock.set(end);
    }

private:
    struct Timer final : ServiceTimer {
        explicit Timer(ManualTimerSource& source) : source(source) {}
        ~Timer() override { std::erase(source.m_timers, this); }
        void start(std::chrono::milliseconds every, bool repeat, std::function<void()> callback) override {
            interval = every;
            repeating = repeat;
            fire = std::move(callback);
            due = source.m_clock.now() + interval;
        }
        void stop() override { due.reset(); }
        bool isActive() const override { return due.has_value(); }

        ManualTimerSource& source;
        Microseconds interval{};
        bool repeating = false;
        std::function<void()> fire;
        std::optional<TimePoint> due;
    };

    FakeClock& m_clock;
    std::vector<Timer*> m_timers;
};

} // namespace korvanta::test
