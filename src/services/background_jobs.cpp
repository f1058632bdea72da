/*
 * Posts results to m_owner's event loop; on destruction, jobs still queued are discarded first, so
 * only the running one is waited for.
 */
#include "services/background_jobs.h"

#include <QMetaObject>

namespace korvanta {

BackgroundJobs::BackgroundJobs() {
    m_pool.setMaxThreadCount(1);
}

BackgroundJobs::~BackgroundJobs() {
    m_pool.clear();
    m_pool.waitForDone();
}

void BackgroundJobs::start(std::function<void()> job) {
    m_pool.start(std::move(job));
}

void BackgroundJobs::deliver(std::function<void()> result) {
    QMetaObject::invokeMethod(&m_owner, std::move(result), Qt::QueuedConnection);
}

} // namespace korvanta
