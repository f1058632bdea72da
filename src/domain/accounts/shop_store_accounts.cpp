// Logging in to the live data or to a parked shop account, and switching the live data.
#include "core/ids.h"
#include "core/record.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/accounts/account_spaces.h"
#include "domain/accounts/password.h"
#include "domain/accounts/record_validation.h"
#include "domain/accounts/snapshot.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "domain/store_names.h"
#include "storage/database.h"

#include <algorithm>
#include <chrono>

namespace korvanta {
namespace {

constexpr std::string_view kWrongCredentials = "اسم المستخدم أو كلمة المرور غير صحيحة";
constexpr std::string_view kTooManyAttempts = "محاولات كثيرة. انتظر دقيقة ثم حاول مجددًا";
constexpr int kFailuresBeforeLock = 5;
constexpr std::chrono::seconds kLockDuration{60};

// Reports the refusal through the completion instead of throwing, for code that runs inside a
// hasher callback.
void refuse(const Completion& done, std::string_view message) {
    done.fail(refusal(message));
}

bool isEnabledStaffNamed(const Json& record, const std::string& normalizedName) {
    return isKind(record, kinds::staff) && !isDeleted(record) && !flag(record, "disabled") &&
           _normalizeUsername(text(record, "username")) == normalizedName;
}

// Returns the first match in map order, or null. The name is normalized once here, the stored ones
// per record, so case and outer blanks do not matter on either side.
RecordPtr firstEnabledStaffNamed(const RecordMap& records, const std::string& username) {
    const std::string normalized = _normalizeUsername(username);
    RecordPtr found;
    records.forEach([&](const std::string&, const RecordPtr& record) {
        if (!found && isEnabledStaffNamed(*record, normalized))
            found = record;
    });
    return found;
}

// What a login decision rests on: unchanged if the record may still log in as it was checked.
bool sameCredentials(const Json& a, const Json& b) {
    for (const char* key : {"id", "kind", "username", "salt", "hash"})
        if (text(a, key) != text(b, key))
            return false;
    return flag(a, "disabled") == flag(b, "disabled") && isDeleted(a) == isDeleted(b);
}

} // namespace

// An expired lock is cleared as a side effect. With a lock set at 12:00:00, 12:00:59 is still
// refused and 12:01:00 is let through.
bool ShopStore::loginLocked() {
    if (lockedUntil && m_clock.now() < *lockedUntil)
        return true;
    lockedUntil.reset();
    return false;
}

// The fifth failure starts the lock and sets the counter back to 0, so five more failures are
// needed for the next lock.
void ShopStore::countFailedLogin() {
    if (++failedLogins >= kFailuresBeforeLock) {
        lockedUntil = m_clock.now() + kLockDuration;
        failedLogins = 0;
    }
}

void ShopStore::clearFailedLogins() {
    failedLogins = 0;
    lockedUntil.reset();
}

// Hashes each candidate form of the password with each member's salt in a single batch and reports
// the index in staff of the first match. The extra requests ride along at the end of the batch,
// and their hashes come back separately. A member without a text salt and hash is skipped and
// cannot match.
void ShopStore::checkPasswords(const std::vector<RecordPtr>& staff, const std::string& password,
                               std::vector<HashRequest> extra, std::function<void(PasswordCheck)> done) {
    const std::vector<std::string> candidates = _passwordCandidates(password);
    std::vector<HashRequest> requests;
    // Runs parallel to the password requests. It holds copies, so the callback does not depend on
    // the staff vector still existing.
    std::vector<std::pair<std::size_t, std::string>> expected; // per request: staff index, stored hash
    for (std::size_t index = 0; index < staff.size(); ++index) {
        const Json& record = *staff[index];
        const auto salt = record.find("salt");
        const auto hash = record.find("hash");
        if (salt == record.end() || !salt->is_string() || hash == record.end() || !hash->is_string())
            continue;
        for (const std::string& candidate : candidates) {
            requests.push_back({candidate, salt->get<std::string>()});
            expected.emplace_back(index, hash->get<std::string>());
        }
    }
    // Marks where the password checks end and the extras begin: two members with three candidates
    // give 6, so the first extra hash is at index 6.
    const std::size_t checks = requests.size();
    std::move(extra.begin(), extra.end(), std::back_inserter(requests));
    m_hasher->hash(std::move(requests), [checks, expected = std::move(expected),
                                         done = std::move(done)](HashResult result) {
        PasswordCheck check;
        check.error = result.error;
        // On an error the hashes are empty, so they must not be indexed.
        if (!check.error) {
            for (std::size_t i = 0; i < checks && !check.matched; ++i)
                if (sameHash(result.hashes[i], expected[i].second))
                    check.matched = expected[i].first;
            check.extraHashes.assign(result.hashes.begin() + static_cast<std::ptrdiff_t>(checks), result.hashes.end());
        }
        done(std::move(check));
    });
}

Completion ShopStore::login(const std::string& username, const std::string& password) {
    if (loginLocked())
        return Completion::refused(kTooManyAttempts);
    Completion done;
    // The callback may run before this call returns, as with InlinePasswordHasher, so the
    // completion can already be settled when the caller gets it.
    tryLiveLogin(username, password, done, [this, done] {
        countFailedLogin();
        refuse(done, kWrongCredentials);
    });
    return done;
}

Completion ShopStore::loginAnyLocalAccount(const std::string& username, const std::string& password) {
    if (loginLocked())
        return Completion::refused(kTooManyAttempts);
    // One attempt counts once: a failure is counted only when no account at all matched.
    Completion done;
    // Live data goes first; the parked accounts are tried only when it does not accept the login,
    // and counting the failure is left to tryParkedLogin.
    tryLiveLogin(username, password, done,
                 [this, username, password, done] { tryParkedLogin(username, password, done); });
    return done;
}

// otherwise runs when no enabled member has the name, the password does not match, or the record
// has changed meanwhile. Hashing errors and exceptions from enterSession fail the completion
// directly and do not count as a wrong password.
void ShopStore::tryLiveLogin(const std::string& username, const std::string& password, const Completion& done,
                             std::function<void()> otherwise) {
    const RecordPtr user = firstEnabledStaffNamed(*m_items, username);
    if (!user) {
        otherwise();
        return;
    }
    checkPasswords({user}, password, {}, [this, user, done, otherwise = std::move(otherwise)](PasswordCheck check) {
        if (check.error)
            return done.fail(check.error);
        // The record may have been disabled or given a new password while the hash was computed.
        const RecordPtr live = find(text(*user, "id"));
        // user is the record as it was when hashing began and live is the current one, so both are
        // needed for the comparison.
        if (!check.matched || !live || !sameCredentials(*live, *user))
            return otherwise();
        // An exception must end in the completion, not escape into the hasher that called back.
        try {
            enterSession(live);
        } catch (...) {
            return done.fail(std::current_exception());
        }
        clearFailedLogins();
        done.succeed();
    });
}

void ShopStore::tryParkedLogin(const std::string& username, const std::string& password, const Completion& done) {
    // The space parked under the live account's own key is an old copy of the live data: logging
    // in from it would bring back revoked passwords and throw away everything done since.
    const std::string liveKey = m_indexes.positionsOf(kinds::staff).empty() ? "" : text(*settings(), "accountKey");
    std::vector<account_spaces::Space> spaces;
    std::vector<RecordPtr> users;
    for (account_spaces::Space& space : account_spaces::readAll(m_database)) {
        // Spaces whose text could not be decoded have null items and are passed over.
        if (!space.items || (!liveKey.empty() && space.key == liveKey))
            continue;
        if (RecordPtr user = firstEnabledStaffNamed(*space.items, username)) {
            // users and spaces grow together, so the matched index is valid for both. Each space
            // adds at most one user; three spaces and three password forms make nine hashes.
            users.push_back(std::move(user));
            spaces.push_back(std::move(space));
        }
    }
    if (users.empty()) {
        countFailedLogin();
        return refuse(done, kWrongCredentials);
    }
    checkPasswords(users, password, {}, [this, spaces = std::move(spaces), users, done](PasswordCheck check) {
        if (check.error)
            return done.fail(check.error);
        if (!check.matched) {
            countFailedLogin();
            return refuse(done, kWrongCredentials);
        }
        const account_spaces::Space& space = spaces[*check.matched];
        try {
            // Validation comes before any change, so bad parked data leaves the live data in
            // place. The password was right, so this failure is not counted.
            validateRecords(*space.items);
            // The parked map is shared and const, so the account key is written into a copy.
            auto data = std::make_shared<RecordMap>(*space.items);
            const RecordPtr stored = data->find("settings");
            Json settings =
                stored && stored->is_object() ? *stored : Json{{"id", "settings"}, {"kind", kinds::settings}};
            // Later switches read this key from the settings to know which account is live and
            // where to park it.
            settings["accountKey"] = space.key;
            data->set("settings", std::make_shared<const Json>(std::move(settings)));
            switchLiveData(
                {std::move(data), space.key, text(*users[*check.matched], "id"), std::nullopt, std::nullopt});
        } catch (...) {
            return done.fail(std::current_exception());
        }
        clearFailedLogins();
        done.succeed();
    });
}

// Chooses the key the current live data is parked under before a switch, or none if it should not
// be parked: when there is no staff, or when the target is the same account. With "shopA" live,
// switching to "shopB" gives "shopA", and switching to "shopA" gives none.
std::optional<std::string> ShopStore::parkingKey(std::string_view targetKey) const {
    const auto& staffPositions = m_indexes.positionsOf(kinds::staff);
    if (staffPositions.empty())
        return std::nullopt;
    const std::string liveKey = text(*settings(), "accountKey");
    if (!liveKey.empty())
        return liveKey == targetKey ? std::nullopt : std::optional<std::string>(liveKey);
    // Without an account key the first staff name is used, so " Ali" becomes "local:ali"; an empty
    // name gets a new id instead.
    const std::string name = _normalizeUsername(text(*m_items->recordAt(staffPositions.front()), "username"));
    std::string key = std::string(account_spaces::kLocalPrefix) + (name.empty() ? newId(m_clock.now()) : name);
    // Another shop without an account key may already be parked under the same user name; it
    // must not be overwritten.
    if (key == targetKey || m_database.get(account_spaces::kStore, key))
        key = std::string(account_spaces::kLocalPrefix) + newId(m_clock.now());
    return key;
}

// Parks the old live data, writes the new set and records the logged-in user in one transaction,
// and changes the members in memory only after that. If the transaction throws, the store keeps
// working with its old records.
void ShopStore::switchLiveData(LiveDataSwitch change) {
    // Must be computed before m_items is replaced, since it reads the outgoing settings and staff.
    const std::optional<std::string> parkUnder = parkingKey(change.accountKey);
    const TimePoint now = m_clock.now();
    m_database.transaction([&](storage::Transaction& transaction) {
        // Removal comes before parking, so if both use the same key the newly parked data remains.
        if (change.spaceToRemove)
            transaction.remove(account_spaces::kStore, *change.spaceToRemove);
        if (parkUnder)
            account_spaces::park(transaction, *parkUnder, *m_items, now);
        transaction.clear(stores::kEntities);
        change.data->forEach(
            [&](const std::string& id, const RecordPtr& record) { transaction.put(stores::kEntities, id, record); });
        transaction.put(stores::kAuthStore, stores::kSessionKey, Json{{"user", change.userId}});
        if (change.syncState)
            transaction.put(stores::kSyncStore, stores::kSyncKey, *change.syncState);
    });
    // The order matters: the indexes are built from the new map, the user is looked up in it, and
    // notify comes last so that listeners find everything already switched.
    m_items = std::move(change.data);
    m_indexes.rebuild(*m_items);
    if (change.syncState)
        m_syncState = std::move(*change.syncState);
    m_currentUserRecord = m_items->find(change.userId);
    notify();
}

} // namespace korvanta
