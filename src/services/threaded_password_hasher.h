#pragma once

#include "domain/accounts/password_hasher.h"

#include <QObject>
#include <QThreadPool>

namespace korvanta {

// Hashes passwords on a worker thread so that a login never freezes the window. Results come back
// through the event loop of the thread that created the hasher (the thread that owns the store):
// create it there. Destroying it waits for a running batch and drops results not yet delivered.
class ThreadedPasswordHasher final : public PasswordHasher {
public:
    ThreadedPasswordHasher();
    explicit ThreadedPasswordHasher(HashFunction function);
    ~ThreadedPasswordHasher() override;

    void hash(std::vector<HashRequest> requests, Done done) override;

private:
    HashFunction m_function;
    QObject m_owner; // lives on the creating thread; results are delivered in its context
    QThreadPool m_pool;
};

} // namespace korvanta
