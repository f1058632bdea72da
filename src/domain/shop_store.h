#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "domain/change_queue.h"
#include "domain/completion.h"
#include "domain/record_indexes.h"
#include "domain/record_map.h"
#include "domain/working_copy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

namespace storage {
class Database;
}

// The one domain object: every record of the shop in memory, who is logged in, and the only road
// for a change. A change runs through _mutate: permission check, mutator on a working copy, an
// activity record, one durable transaction with the bumped synchronisation state, then the new
// state replaces the old as a whole and listeners are told. Changes queue behind each other.
// All of it runs on the thread that owns the store.
class ShopStore {
public:
    using Mutator = std::function<void(WorkingCopy&)>;
    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;

    static constexpr std::string_view kEntities = "entities";
    static constexpr std::string_view kNoPermission = "ليس لديك صلاحية لهذه العملية";

    ShopStore(storage::Database& database, const Clock& clock);

    // Reads every record, the synchronisation state and the login session from the database.
    void load();

    // Reading: always one complete committed state.
    std::vector<RecordPtr> all(std::string_view kind) const;
    std::vector<RecordPtr> devices() const { return all("device"); }
    std::vector<RecordPtr> active() const;
    RecordPtr legFor(std::string_view deviceId) const;
    RecordPtr find(std::string_view id) const;        // deleted records included; null when none
    RecordPtr settings() const;                       // an empty map when there is none
    RecordPtr currentUser() const;                    // an empty map when nobody is logged in
    bool isLoggedIn() const { return m_currentUserRecord != nullptr; }
    bool configured() const;
    bool can(std::string_view permission) const;
    std::shared_ptr<const RecordMap> items() const { return m_items; }
    const Json& syncState() const { return m_syncState; }

    // Value helpers that depend on the settings.
    Json setting(std::string_view key) const; // the stored value, or the default when absent or null
    std::string money(std::int64_t amount) const;
    std::vector<std::string> deviceTypes() const;
    std::int64_t defaultRate(std::string_view type) const;

    // Changing.
    Completion _mutate(std::string permission, std::string action, Mutator mutator);
    Completion _exclusive(std::function<Completion()> action);

    // Logs the staff record in and keeps it logged in across restarts (written outside the queue).
    void enterSession(RecordPtr staff);
    void logout();

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

    const Clock& clock() const { return m_clock; }
    storage::Database& database() const { return m_database; }

private:
    Completion runChange(const std::string& permission, const std::string& action, const Mutator& mutator);
    bool mayChange(std::string_view permission) const;
    Json activityRecord(const std::string& id, const std::string& action) const;
    void notify();

    storage::Database& m_database;
    const Clock& m_clock;
    std::shared_ptr<const RecordMap> m_items;
    RecordIndexes m_indexes;
    Json m_syncState = Json::object();
    RecordPtr m_currentUserRecord;
    ChangeQueue m_queue;
    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextListenerId = 1;

public:
    // Login throttling state, used by the account operations.
    int failedLogins = 0;
    std::optional<TimePoint> lockedUntil;
};

} // namespace korvanta
