#pragma once

#include "core/record.h"
#include "domain/accounts/password.h"
#include "domain/accounts/password_hasher.h"
#include "support/store_checks.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace korvanta::test {

inline const std::string kLoginLocked = "محاولات كثيرة. انتظر دقيقة ثم حاول مجددًا";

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

    // How many wrong logins in a row the store still takes before it locks login: 5 when none has
    // been counted since the last success or lock. Leaves login locked.
    int wrongLoginsBeforeLock() {
        for (int wrong = 0; wrong <= 5; ++wrong)
            if (store->login("no-such-user", "no-such-password").errorMessage() == kLoginLocked)
                return wrong;
        return -1;
    }

    RecordPtr space(const std::string& key) const { return database->get("account_spaces", key); }
    std::size_t spaceCount() const { return database->count("account_spaces"); }

private:
    std::shared_ptr<std::deque<std::function<void()>>> m_pending =
        std::make_shared<std::deque<std::function<void()>>>();
};

} // namespace korvanta::test
