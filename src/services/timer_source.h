#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace korvanta {

// A timer that calls back on the thread that owns it. Services take their timers from a
// TimerSource so that tests can move time by hand instead of waiting.
class ServiceTimer {
public:
    virtual ~ServiceTimer() = default;
    // Starts (or restarts) the timer; fire runs after interval, and again every interval when
    // repeating. Stopping or destroying the timer cancels what has not fired.
    virtual void start(std::chrono::milliseconds interval, bool repeating, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class TimerSource {
public:
    virtual ~TimerSource() = default;
    virtual std::unique_ptr<ServiceTimer> makeTimer() = 0;
};

// Timers of Qt's event loop.
class QtTimerSource final : public TimerSource {
public:
    std::unique_ptr<ServiceTimer> makeTimer() override;
};

} // namespace korvanta
