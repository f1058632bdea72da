#include "services/threaded_background_work.h"

#include <QMetaObject>

namespace korvanta {

ThreadedBackgroundWork::ThreadedBackgroundWork() {
    m_pool.setMaxThreadCount(1);
}

ThreadedBackgroundWork::~ThreadedBackgroundWork() {
    // A worker posts to m_owner, so it must be done before m_owner goes.
    m_pool.clear();
    m_pool.waitForDone();
}

void ThreadedBackgroundWork::run(std::function<void()> work, std::function<void()> done) {
    m_pool.start([this, work = std::move(work), done = std::move(done)]() mutable {
        work();
        work = nullptr; // what it held goes here, not on the owner's thread
        QMetaObject::invokeMethod(&m_owner, std::move(done), Qt::QueuedConnection);
    });
}

} // namespace korvanta
