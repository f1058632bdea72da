#pragma once

#include "domain/background_work.h"

#include <QObject>
#include <QThreadPool>

namespace korvanta {

// The store's background work on a worker thread of its own, one piece at a time in the order
// given; each done comes back through the event loop of the thread that created this object (the
// thread that owns the store): create it there. Destroying it waits for the running piece and
// drops what was not yet delivered.
class ThreadedBackgroundWork final : public BackgroundWork {
public:
    ThreadedBackgroundWork();
    ~ThreadedBackgroundWork() override;

    void run(std::function<void()> work, std::function<void()> done) override;

private:
    QObject m_owner; // lives on the creating thread; done is delivered in its context
    QThreadPool m_pool;
};

} // namespace korvanta
