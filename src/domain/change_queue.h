#pragma once

#include "domain/completion.h"

#include <deque>
#include <functional>

namespace korvanta {

// Runs steps one at a time in the order they were queued. A step may finish at once or return a
// pending completion; the next step starts only when the previous one has settled, whether it
// succeeded or failed. A step queued while another runs (from a listener, say) waits its turn.
class ChangeQueue {
public:
    using Step = std::function<Completion()>;

    // Returns the completion of the step, which settles like the step's own.
    Completion enqueue(Step step);

    bool isBusy() const { return m_busy; }

private:
    struct Queued {
        Step step;
        Completion caller;
    };
    void pump();

    std::deque<Queued> m_queued;
    bool m_busy = false;
};

} // namespace korvanta
