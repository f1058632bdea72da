#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "domain/change_queue.h"
#include "domain/completion.h"
#include "domain/password_hasher.h"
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

    // Sessions and billing.
    // Devices of a start with their players, in the order chosen; a device given twice keeps its
    // first place and takes the later players, as a map would.
    using DevicePlayers = std::vector<std::pair<std::string, std::int64_t>>;
    struct SessionStart {
        std::optional<std::string> bookingId = {}; // the booking converted into the session
        DevicePlayers devices = {};
        std::optional<std::string> groupId = {}; // an open group session to add the devices to
        bool isGroup = false;
        std::optional<std::int64_t> minutes = {}; // none for open play
        std::string name = {};
        std::string phone = {};
    };
    std::vector<RecordPtr> legsOf(std::string_view sessionId) const; // not deleted, store order
    std::vector<RecordPtr> ordersFor(std::string_view sessionId) const;
    std::int64_t ordersTotal(std::string_view sessionId) const;
    std::int64_t sessionTotal(std::string_view sessionId) const;
    // Throws StateError with the refusal when the device may not be used from `from` to `to`
    // (no `to`: open-ended). Empty ids ignore nothing.
    void checkAvailability(std::string_view deviceId, TimePoint from, std::optional<TimePoint> to,
                           std::string_view ignoredBooking = {}, std::string_view ignoredLeg = {},
                           bool reservation = false) const;
    static bool pending(const Json& booking);
    std::vector<RecordPtr> pendingBookings() const; // not deleted, store order
    std::optional<TimePoint> nextBookingFor(std::string_view deviceId) const;
    std::optional<std::int64_t> availableMinutesFor(std::string_view deviceId) const;
    Completion startSession(SessionStart start);
    Completion changePlayers(std::string legId, std::int64_t players);
    Completion changeTime(std::string legId, std::int64_t minutes, bool extend);
    Completion transfer(std::string legId, std::string deviceId);
    Completion finish(std::string sessionId, std::optional<std::string> legId = std::nullopt);
    Completion undoFinish(std::string sessionId);
    // A new leg, not yet stored; refuses players outside 1..16 and minutes below 1.
    Json _makeLeg(std::string_view deviceId, const std::string& sessionId, std::int64_t players,
                  std::optional<std::int64_t> minutes, bool forGroup, TimePoint now) const;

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

    // Accounts, staff and customers.
    static std::string _normalizeUsername(std::string_view text);
    static std::string _normalizePin(std::string_view text);
    // The texts a login tries for an entered password, in order and without repeats.
    static std::vector<std::string> _passwordCandidates(std::string_view password);
    static void validateRecords(const RecordMap& records);
    std::string synchronizationData() const; // the snapshot document of the live records, now

    // The store owns its hasher, which must call back on the thread that owns the store.
    void setPasswordHasher(std::unique_ptr<PasswordHasher> hasher) { m_hasher = std::move(hasher); }

    // Account operations write the database directly, not through the change queue. Each settles
    // after the passwords are hashed; its store changes happen on the thread that owns the store.
    Completion login(const std::string& username, const std::string& password);
    Completion loginAnyLocalAccount(const std::string& username, const std::string& password);
    Completion provisionAccount(const std::string& accountKey, const std::string& shopName,
                                const std::string& ownerName, const std::string& username, const std::string& password);

    Completion saveStaff(const std::string& name, const std::string& username, const std::string& password,
                         const std::string& role, const std::vector<std::string>& permissions);
    Completion editStaff(const std::string& id, const std::string& name, const std::string& username,
                         const std::string& newPassword);
    Completion toggleStaff(const std::string& id);
    Completion updateStaffPermissions(const std::string& id, const std::vector<std::string>& permissions);

    Completion saveCustomer(const std::string& name, const std::string& phone, const std::string& notes);
    Completion deleteCustomer(const std::string& id);

private:
    struct PasswordCheck {
        std::optional<std::size_t> matched; // index of the first staff record a candidate matched
        std::vector<std::string> extraHashes;
        std::exception_ptr error;
    };
    struct LiveDataSwitch {
        std::shared_ptr<const RecordMap> data;
        std::string accountKey; // of the account switched to
        std::string userId;
        std::optional<Json> syncState;          // written with the switch when set
        std::optional<std::string> spaceToRemove; // a parked account whose data now lives under accountKey
    };
    bool loginLocked();
    void countFailedLogin();
    void clearFailedLogins();
    void checkPasswords(const std::vector<RecordPtr>& staff, const std::string& password,
                        std::vector<HashRequest> extra, std::function<void(PasswordCheck)> done);
    void tryLiveLogin(const std::string& username, const std::string& password, const Completion& done,
                      std::function<void()> otherwise);
    void tryParkedLogin(const std::string& username, const std::string& password, const Completion& done);
    std::optional<std::string> parkingKey(std::string_view targetKey) const;
    void switchLiveData(LiveDataSwitch change);
    void finishProvisioning(const Completion& done, std::shared_ptr<const RecordMap> data, bool fromLive,
                            std::optional<std::string> takenFrom, const std::string& accountKey,
                            const std::string& shopName, const std::string& ownerName, const std::string& username,
                            const std::string& salt, const std::string& hash, RecordPtr verified);
    Completion hashThenMutate(const std::string& password,
                              std::function<Completion(std::string salt, std::string hash)> next);
    bool ownerIsLoggedIn() const;

    std::unique_ptr<PasswordHasher> m_hasher = std::make_unique<InlinePasswordHasher>();
};

} // namespace korvanta
