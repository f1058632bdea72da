#include "services/threaded_password_hasher.h"

#include "domain/accounts/password.h"

#include <QMetaObject>

namespace korvanta {

ThreadedPasswordHasher::ThreadedPasswordHasher()
    : ThreadedPasswordHasher(
          [](const std::string& password, const std::string& salt) { return hashPassword(password, salt); }) {}

ThreadedPasswordHasher::ThreadedPasswordHasher(HashFunction function) : m_function(std::move(function)) {
    m_pool.setMaxThreadCount(1);
}

ThreadedPasswordHasher::~ThreadedPasswordHasher() {
    // A worker posts its result to m_owner, so it must be done before m_owner goes; results
    // still queued are discarded with it.
    m_pool.clear();
    m_pool.waitForDone();
}

void ThreadedPasswordHasher::hash(std::vector<HashRequest> requests, Done done) {
    m_pool.start([this, requests = std::move(requests), done = std::move(done)]() mutable {
        HashResult result = hashAll(requests, m_function);
        QMetaObject::invokeMethod(
            &m_owner, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
            Qt::QueuedConnection);
    });
}

} // namespace korvanta
