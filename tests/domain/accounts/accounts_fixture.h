#pragma once

#include "core/record.h"
#include "domain/accounts/password.h"
#include "domain/accounts/password_hasher.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace korvanta::test {

// Two iterations instead of 210,000: the same derivation, fast enough for many logins per test.
inline std::string cheapHash(const std::string& password, const std::string& salt) {
    return derivePasswordHash(password, salt, 2);
}

// A staff record whose password is `password` under the cheap hash.
inline Json staffRecord(const std::string& id, const std::string& username, const std::string& password,
                        const std::string& role = "Employee", Json extra = Json::object()) {
    const std::string salt = id + "-salt";
    Json record{{"id", id},
                {"kind", "staff"},
                {"name", "اسم " + id},
                {"username", username},
                {"role", role},
                {"salt", salt},
                {"hash", cheapHash(password, salt)}};
    record.update(extra);
    return record;
}

// Holds every batch until the test delivers it, as a worker thread would deliver it later.
class ManualHasher final : public PasswordHasher {
public:
    explicit ManualHasher(std::shared_ptr<std::deque<std::function<void()>>> pending) : m_pending(std::move(pending)) {}
    void hash(std::vector<HashRequest> requests, Done done) override {
        m_pending->push_back(
            [requests = std::move(requests), done = std::move(done)] { done(hashAll(requests, cheapHash)); });
    }

private:
    std::shared_ptr<std::deque<std::function<void()>>> m_pending;
};

// A store with the cheap hasher, restarted with it too.
class AccountsFixture : public StoreFixture {
public:
    AccountsFixture() { useCheapHasher(); }
    explicit AccountsFixture(const std::function<void(storage::Transaction&)>& seed) : StoreFixture(seed) {
        useCheapHasher();
    }

    void restart() {
        reopen();
        useCheapHasher();
    }

    void useCheapHasher() { store->setPasswordHasher(std::make_unique<InlinePasswordHasher>(cheapHash)); }

    // From now on hashing waits for deliver().
    void holdHashing() { store->setPasswordHasher(std::make_unique<ManualHasher>(m_pending)); }
    void deliver() {
        while (!m_pending->empty()) {
            auto next = std::move(m_pending->front());
            m_pending->pop_front();
            next();
        }
    }

    std::string fileBytes() const { return readFile(databasePath()); }
    RecordPtr space(const std::string& key) const { return database->get("account_spaces", key); }
    std::size_t spaceCount() const { return database->count("account_spaces"); }

private:
    std::shared_ptr<std::deque<std::function<void()>>> m_pending =
        std::make_shared<std::deque<std::function<void()>>>();
};

inline ::testing::AssertionResult succeeded(const Completion& done) {
    if (done.succeeded())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (done.isPending() ? "still pending" : "failed: " + done.errorMessage());
}

inline ::testing::AssertionResult refusedWith(const Completion& done, const std::string& message) {
    if (done.failed() && done.errorMessage() == message)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (done.isPending()   ? "still pending"
                                             : done.succeeded() ? "succeeded"
                                                                : "failed with: " + done.errorMessage());
}

} // namespace korvanta::test
