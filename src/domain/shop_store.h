#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "core/local_day.h"
#include "domain/accounts/password_hasher.h"
#include "domain/background_work.h"
#include "domain/change_queue.h"
#include "domain/completion.h"
#include "domain/record_indexes.h"
#include "domain/record_kinds.h"
#include "domain/record_map.h"
#include "domain/store_requests.h"
#include "domain/working_copy.h"

#include <cstdint>
#include <exception>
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

// The refusal of a change the current user may not make.
inline constexpr std::string_view kNoPermission = "ليس لديك صلاحية لهذه العملية";

// The one domain object: every record of the shop in memory, who is logged in, and the only road
// for a change. A change runs through _mutate: permission check, mutator on a working copy, an
// activity record, one durable transaction with the bumped synchronisation state, then the new
// state replaces the old as a whole and listeners are told. Changes queue behind each other.
// All of it runs on the thread that owns the store.
//
// The interface reads as a table of contents, one subject after the other. Read-only questions
// that need nothing private are free functions over a const store in their subject's header
// (devices and settings values in store_values.h, bills in billing/session_totals.h, the next
// booking in billing/availability.h, the floor board's lists in front_desk/floor_board.h, ...).
class ShopStore {
public:
    using Mutator = std::function<void(WorkingCopy&)>;
    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;

    // The store: loading, listeners, and where it keeps its records.
    ShopStore(storage::Database& database, const Clock& clock);
    void load(); // every record, the synchronisation state and the login session, from the database
    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);
    const Clock& clock() const { return m_clock; }
    storage::Database& database() const { return m_database; }

    // Reading: always one complete committed state.
    std::vector<RecordPtr> all(std::string_view kind) const; // not deleted, store order
    RecordPtr find(std::string_view id) const;               // deleted records included; null when none
    std::vector<RecordPtr> active() const;                   // the running legs
    std::vector<RecordPtr> openSessions() const;             // sessions not closed and not archived, store order
    // Legs or sessions (kind) not archived that were closed at an instant in [from, to), store order.
    std::vector<RecordPtr> closedBetween(std::string_view kind, TimePoint from, TimePoint to) const;
    RecordPtr legFor(std::string_view deviceId) const;
    RecordPtr settings() const; // an empty map when there is none
    std::shared_ptr<const RecordMap> items() const { return m_items; }
    const Json& syncState() const { return m_syncState; }

    // Who is logged in and what they may do.
    RecordPtr currentUser() const; // an empty map when nobody is logged in
    bool isLoggedIn() const { return m_currentUserRecord != nullptr; }
    bool configured() const; // an owner account exists
    bool can(std::string_view permission) const;

    // Changing: every change of the records goes through _mutate; _exclusive runs an action where
    // no change can run.
    Completion _mutate(std::string permission, std::string action, Mutator mutator);
    Completion _exclusive(std::function<Completion()> action);

    // Sessions and billing.
    std::vector<RecordPtr> legsOf(std::string_view sessionId) const;    // not deleted, store order
    std::vector<RecordPtr> ordersFor(std::string_view sessionId) const; // not deleted, store order
    // Throws StateError with the refusal when the device may not be used from `from` to `to`
    // (no `to`: open-ended). Empty ids ignore nothing.
    void checkAvailability(std::string_view deviceId, TimePoint from, std::optional<TimePoint> to,
                           std::string_view ignoredBooking = {}, std::string_view ignoredLeg = {},
                           bool reservation = false) const;
    Completion startSession(SessionStart start);
    Completion changePlayers(std::string legId, std::int64_t players);
    Completion changeTime(std::string legId, std::int64_t minutes, bool extend);
    Completion transfer(std::string legId, std::string deviceId);
    Completion finish(std::string sessionId, std::optional<std::string> legId = std::nullopt);
    Completion undoFinish(std::string sessionId);

    // Front desk: devices, bookings, the queue, controllers, credit, products and orders.
    std::vector<RecordPtr> pendingBookings() const; // not deleted, store order
    Completion saveDevice(DeviceFields device);
    Completion deleteDevice(std::string deviceId);
    Completion book(BookingRequest request);
    Completion rescheduleBooking(std::string bookingId, TimePoint start, std::int64_t minutes);
    Completion bookingStatus(std::string bookingId, std::string status);
    Completion addQueue(QueueRequest entry);
    Completion queueStatus(std::string entryId, std::string status);
    Completion saveController(std::optional<std::string> id, std::string name, std::string notes, std::string status);
    Completion addCustomerCredit(std::string customerId, std::int64_t minutes);
    Completion saveProduct(ProductFields product);
    Completion archiveProduct(std::string productId);
    Completion addOrder(std::string sessionId, std::string productId, std::int64_t quantity, std::string notes);
    Completion cancelOrder(std::string orderId, std::string reason);

    // History, reports and settings.
    // Orders counted on the day: not cancelled, on a bill closed that local date, not archived.
    std::vector<RecordPtr> soldOrders(LocalDate day) const;
    // Rewrites a finished leg's times and amount, keeping what it was before in its "corrections".
    Completion correctHistory(std::string legId, TimePoint start, TimePoint end, std::int64_t amount,
                              std::string reason);
    Completion archiveHistory(std::string sessionId, std::string reason);
    Completion saveSettings(Json patch); // merges the fields of the patch into the settings record

    // Accounts: logging in, owner accounts, staff and customers. Account operations write the
    // database directly, not through the change queue. Each settles after the passwords are
    // hashed; its store changes happen on the thread that owns the store.
    // The store owns its hasher, which must call back on the thread that owns the store.
    void setPasswordHasher(std::unique_ptr<PasswordHasher> hasher) { m_hasher = std::move(hasher); }
    Completion login(const std::string& username, const std::string& password);
    Completion loginAnyLocalAccount(const std::string& username, const std::string& password);
    // Logs the staff record in and keeps it logged in across restarts (written outside the queue).
    void enterSession(RecordPtr staff);
    void logout();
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

    // Backups and restore.
    // Queues behind every earlier change; `taken` receives the snapshot inside the exclusive
    // section, where no change can run, so the records and the generation belong together.
    Completion backupSnapshot(std::function<void(BackupSnapshot)> taken);
    // Replaces every record with those of the backup in one transaction that also keeps a safety
    // copy of the old records, then logs everybody out and reloads. Runs in the exclusive section;
    // reading, checking and writing happen on the store's background work, and the changes asked
    // for meanwhile wait their turn in the queue.
    Completion restoreData(std::string snapshotText);
    Completion restoreData(RestoreSet records); // with records read elsewhere (readRestoreSet, off this thread)
    // Where the store does what is too large for its thread (restores); inline until set.
    void setBackgroundWork(std::unique_ptr<BackgroundWork> work) { m_work = std::move(work); }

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
        std::optional<Json> syncState;            // written with the switch when set
        std::optional<std::string> spaceToRemove; // a parked account whose data now lives under accountKey
    };

    // The change pipeline.
    Completion runChange(const std::string& permission, const std::string& action, const Mutator& mutator);
    bool mayChange(std::string_view permission) const;
    Json activityRecord(const std::string& id, const std::string& action) const;
    void notify();

    // Accounts.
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

    // Backups.
    struct Replacement;
    Completion restore(std::shared_ptr<Replacement> replacement);
    void startReplacing(const std::shared_ptr<Replacement>& replacement);
    void finishReplacing(const std::shared_ptr<Replacement>& replacement);

    storage::Database& m_database;
    const Clock& m_clock;
    std::shared_ptr<const RecordMap> m_items;
    RecordIndexes m_indexes;
    Json m_syncState = Json::object();
    RecordPtr m_currentUserRecord;
    ChangeQueue m_queue;
    std::vector<std::pair<ListenerId, Listener>> m_listeners;
    ListenerId m_nextListenerId = 1;
    std::unique_ptr<PasswordHasher> m_hasher = std::make_unique<InlinePasswordHasher>();
    // Login throttling: consecutive failed logins, and the lock they set.
    int failedLogins = 0;
    std::optional<TimePoint> lockedUntil;
    // Last, so that it is gone, with every callback it still owes, before anything it calls back into.
    std::unique_ptr<BackgroundWork> m_work = std::make_unique<InlineWork>();
};

} // namespace korvanta
