// Logging in to the live data or to a parked shop account, and switching the live data.
#include "core/ids.h"
#include "core/record.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/accounts/account_spaces.h"
#include "domain/accounts/password.h"
#include "domain/accounts/record_validation.h"
#include "domain/shop_store.h"
#include "domain/accounts/snapshot.h"
#include "storage/database.h"

#include <algorithm>
#include <chrono>

namespace korvanta {
namespace {

constexpr std::string_view kWrongCredentials = "اسم المستخدم أو كلمة المرور غير صحيحة";
constexpr std::string_view kTooManyAttempts = "محاولات كثيرة. انتظر دقيقة ثم حاول مجددًا";
constexpr int kFailuresBeforeLock = 5;
constexpr std::chrono::seconds kLockDuration{60};

Completion refusal(std::string_view message) {
    return Completion::failure(std::make_exception_ptr(StateError(std::string(message))));
}

void refuse(const Completion& done, std::string_view message) {
    done.fail(std::make_exception_ptr(StateError(std::string(message))));
}

bool isEnabledStaffNamed(const Json& record, const std::string& normalizedName) {
    return text(record, "kind") == "staff" && !isDeleted(record) && !flag(record, "disabled") &&
           ShopStore::_normalizeUsername(text(record, "username")) == normalizedName;
}

RecordPtr firstEnabledStaffNamed(const RecordMap& records, const std::string& username) {
    const std::string normalized = ShopStore::_normalizeUsername(username);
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

std::string ShopStore::_normalizeUsername(std::string_view text) {
    return toLowerCase(trimBlanks(text));
}

std::string ShopStore::_normalizePin(std::string_view text) {
    // Arabic-Indic digits are U+0660..U+0669 (D9 A0..D9 A9), the Persian ones U+06F0..U+06F9
    // (DB B0..DB B9); a continuation byte is never a lead byte, so a byte scan is safe.
    const std::string trimmed = trimBlanks(text);
    std::string out;
    out.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const auto lead = static_cast<unsigned char>(trimmed[i]);
        const auto next = i + 1 < trimmed.size() ? static_cast<unsigned char>(trimmed[i + 1]) : 0;
        if (lead == 0xD9 && next >= 0xA0 && next <= 0xA9) {
            out += static_cast<char>('0' + (next - 0xA0));
            ++i;
        } else if (lead == 0xDB && next >= 0xB0 && next <= 0xB9) {
            out += static_cast<char>('0' + (next - 0xB0));
            ++i;
        } else {
            out += trimmed[i];
        }
    }
    return out;
}

std::vector<std::string> ShopStore::_passwordCandidates(std::string_view password) {
    std::vector<std::string> candidates;
    for (std::string candidate : {std::string(password), trimBlanks(password), _normalizePin(password)})
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(std::move(candidate));
    return candidates;
}

void ShopStore::validateRecords(const RecordMap& records) {
    korvanta::validateRecords(records);
}

std::string ShopStore::synchronizationData() const {
    return encodeSnapshot(*m_items, m_clock.now());
}

bool ShopStore::loginLocked() {
    if (lockedUntil && m_clock.now() < *lockedUntil)
        return true;
    lockedUntil.reset();
    return false;
}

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

void ShopStore::checkPasswords(const std::vector<RecordPtr>& staff, const std::string& password,
                               std::vector<HashRequest> extra, std::function<void(PasswordCheck)> done) {
    const std::vector<std::string> candidates = _passwordCandidates(password);
    std::vector<HashRequest> requests;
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
    const std::size_t checks = requests.size();
    std::move(extra.begin(), extra.end(), std::back_inserter(requests));
    m_hasher->hash(std::move(requests), [checks, expected = std::move(expected),
                                         done = std::move(done)](HashResult result) {
        PasswordCheck check;
        check.error = result.error;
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
        return refusal(kTooManyAttempts);
    Completion done;
    tryLiveLogin(username, password, done, [this, done] {
        countFailedLogin();
        refuse(done, kWrongCredentials);
    });
    return done;
}

Completion ShopStore::loginAnyLocalAccount(const std::string& username, const std::string& password) {
    if (loginLocked())
        return refusal(kTooManyAttempts);
    // One attempt counts once: a failure is counted only when no account at all matched.
    Completion done;
    tryLiveLogin(username, password, done,
                 [this, username, password, done] { tryParkedLogin(username, password, done); });
    return done;
}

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
        if (!check.matched || !live || !sameCredentials(*live, *user))
            return otherwise();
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
    const std::string liveKey = m_indexes.positionsOf("staff").empty() ? "" : text(*settings(), "accountKey");
    std::vector<account_spaces::Space> spaces;
    std::vector<RecordPtr> users;
    for (account_spaces::Space& space : account_spaces::readAll(m_database)) {
        if (!space.items || (!liveKey.empty() && space.key == liveKey))
            continue;
        if (RecordPtr user = firstEnabledStaffNamed(*space.items, username)) {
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
            validateRecords(*space.items);
            auto data = std::make_shared<RecordMap>(*space.items);
            const RecordPtr stored = data->find("settings");
            Json settings = stored && stored->is_object() ? *stored : Json{{"id", "settings"}, {"kind", "settings"}};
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

std::optional<std::string> ShopStore::parkingKey(std::string_view targetKey) const {
    const auto& staffPositions = m_indexes.positionsOf("staff");
    if (staffPositions.empty())
        return std::nullopt;
    const std::string liveKey = text(*settings(), "accountKey");
    if (!liveKey.empty())
        return liveKey == targetKey ? std::nullopt : std::optional<std::string>(liveKey);
    const std::string name = _normalizeUsername(text(*m_items->recordAt(staffPositions.front()), "username"));
    std::string key = std::string(account_spaces::kLocalPrefix) + (name.empty() ? newId(m_clock.now()) : name);
    // Another shop without an account key may already be parked under the same user name; it
    // must not be overwritten.
    if (key == targetKey || m_database.get(account_spaces::kStore, key))
        key = std::string(account_spaces::kLocalPrefix) + newId(m_clock.now());
    return key;
}

void ShopStore::switchLiveData(LiveDataSwitch change) {
    const std::optional<std::string> parkUnder = parkingKey(change.accountKey);
    const TimePoint now = m_clock.now();
    m_database.transaction([&](storage::Transaction& transaction) {
        if (change.spaceToRemove)
            transaction.remove(account_spaces::kStore, *change.spaceToRemove);
        if (parkUnder)
            account_spaces::park(transaction, *parkUnder, *m_items, now);
        transaction.clear(kEntities);
        change.data->forEach(
            [&](const std::string& id, const RecordPtr& record) { transaction.put(kEntities, id, record); });
        transaction.put("auth", "session", Json{{"user", change.userId}});
        if (change.syncState)
            transaction.put("sync", "state", *change.syncState);
    });
    m_items = std::move(change.data);
    m_indexes.rebuild(*m_items);
    if (change.syncState)
        m_syncState = std::move(*change.syncState);
    m_currentUserRecord = m_items->find(change.userId);
    notify();
}

} // namespace korvanta
