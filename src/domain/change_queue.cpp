/*
 * Drains the queue in a loop while steps settle at once; when a step stays pending, the loop ends
 * and that step's callback starts it again.
 */
#include "domain/change_queue.h"

namespace korvanta {

Completion ChangeQueue::enqueue(Step step) {
    Completion caller;
    m_queued.push_back({std::move(step), caller});
    pump();
    return caller;
}

void ChangeQueue::pump() {
    while (!m_busy && !m_queued.empty()) {
        Queued next = std::move(m_queued.front());
        m_queued.pop_front();
        m_busy = true;
        Completion outcome;
        try {
            outcome = next.step();
        } catch (...) {
            outcome = Completion::failure(std::current_exception());
        }
        if (outcome.isPending()) {
            outcome.then([this, caller = next.caller](const Completion& settled) {
                // Cleared before the caller settles, so a listener that enqueues from there pumps
                // the queue right away.
                m_busy = false;
                caller.settleLike(settled);
                pump();
            });
            return;
        }
        m_busy = false;
        next.caller.settleLike(outcome);
    }
}

} // namespace korvanta
