/*
 * Runs service callbacks on Qt's event loop: start stores the callback and arms a QTimer, and each
 * timeout calls the one stored last.
 */
#include "services/timer_source.h"

#include <QTimer>

namespace korvanta {
namespace {

class QtServiceTimer final : public ServiceTimer {
public:
    QtServiceTimer() {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            // An empty std::function would throw when called, so a timer started without a
            // callback just ticks.
            if (m_fire)
                m_fire();
        });
    }

    void start(std::chrono::milliseconds interval, bool repeating, std::function<void()> fire) override {
        m_fire = std::move(fire);
        m_timer.setSingleShot(!repeating);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

} // namespace

std::unique_ptr<ServiceTimer> QtTimerSource::makeTimer() {
    return std::make_unique<QtServiceTimer>();
}

} // namespace korvanta
