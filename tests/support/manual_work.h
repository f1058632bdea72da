#pragma once

#include "domain/background_work.h"

#include <deque>
#include <functional>
#include <utility>

namespace korvanta::test {

// Background work that waits until the test runs it, so that a test can act while it is pending.
class ManualWork final : public BackgroundWork {
public:
    void run(std::function<void()> work, std::function<void()> done) override {
        m_pending.emplace_back(std::move(work), std::move(done));
    }

    bool idle() const { return m_pending.empty(); }

    // Runs what is pending, and what that asks for in turn, until nothing is left.
    void runAll() {
        while (!m_pending.empty()) {
            auto [work, done] = std::move(m_pending.front());
            m_pending.pop_front();
            work();
            done();
        }
    }

private:
    std::deque<std::pair<std::function<void()>, std::function<void()>>> m_pending;
};

} // namespace korvanta::test
