#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "core/local_day.h"
#include "domain/change_queue.h"
#include "domain/completion.h"
#include "domain/accounts/password_hasher.h"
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
    std::vector<RecordPtr> openSessions() const; // sessions not closed and not archived, store order
    // Legs or sessions (kind) not archived that were closed at an instant in [from, to), store order.
    std::vector<RecordPtr> closedBetween(std::string_view kind, TimePoint from, TimePoint to) const;
    RecordPtr legFor(std::string_view deviceId) const;
    RecordPtr find(std::string_view id) const; // deleted records included; null when none
    RecordPtr settings() const;                // an empty map when there is none
    RecordPtr currentUser() const;             // an empty map when nobody is logged in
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

    // History, reports and settings.
    // Orders counted on the day: not cancelled, on a bill closed that local date, not archived.
    std::vector<RecordPtr> soldOrders(LocalDate day) const;
    std::int64_t foodRevenue(LocalDate day) const;
    // Rewrites a finished leg's times and amount, keeping what it was before in its "corrections".
    Completion correctHistory(std::string legId, TimePoint start, TimePoint end, std::int64_t amount,
                              std::string reason);
    Completion archiveHistory(std::string sessionId, std::string reason);
    // Merges the fields of the patch into the settings record.
    Completion saveSettings(Json patch);

    // Backups and restore.
    // The records and generation of one moment. The records are immutable, so data() may render
    // the snapshot document on any thread, long after the moment has passed.
    struct BackupSnapshot {
        std::shared_ptr<const RecordMap> items = {};
        std::int64_t generation = 0;
        TimePoint createdAt = {};
        std::string data() const;
    };
    // Queues behind every earlier change; `taken` receives the snapshot inside the exclusive
    // section, where no change can run, so the records and the generation belong together.
    Completion backupSnapshot(std::function<void(BackupSnapshot)> taken);
    // The records of a snapshot document, checked as a restore must check them. Needs no store
    // and runs on any thread; throws the refusal of a document that may not replace the records.
    struct RestoreSet {
        std::shared_ptr<const RecordMap> items = {};
        std::string accountKey = {};       // the restored settings' "accountKey", or empty
        std::string accountSpaceData = {}; // the snapshot document to park under accountKey
        // Optional: the safety copy rendered ahead, off this thread, from the records that were live
        // then. Used only if those are still the live records when the restore runs.
        std::shared_ptr<const RecordMap> safetyCopyOf = {};
        std::string safetyCopy = {};
    };
    static RestoreSet readRestoreSet(std::string_view snapshotText, TimePoint now);
    // Replaces every record with those of the backup in one transaction that also keeps a safety
    // copy of the old records, then logs everybody out and reloads. Runs in the exclusive section.
    Completion restoreData(std::string snapshotText);
    Completion restoreData(RestoreSet records); // with records read elsewhere (off this thread)

private:
    void replaceAllRecords(const RestoreSet& records);

public:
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

    // Front desk: devices, bookings, queue, controllers, credit, products and orders.
    struct DeviceFields {
        std::vector<std::string> games = {}; // as typed; the store trims them and drops empty and repeated ones
        std::optional<std::int64_t> groupRate = {};
        std::optional<std::string> id = {}; // none for a new device
        bool maintenance = false;
        std::optional<std::int64_t> multiplayerRate = {};
        std::string name = {};
        std::string notes = {};
        std::int64_t rate = 0;
        std::string type = {};
        bool vip = false;
    };
    Completion saveDevice(DeviceFields device);
    Completion deleteDevice(std::string deviceId);

    struct BookingRequest {
        std::vector<std::string> devices = {}; // ignored when deviceCount is given
        bool isGroup = false;
        std::int64_t minutes = 0;
        std::string name = {};
        std::string notes = {};
        std::string phone = {};
        std::int64_t players = 1;
        std::optional<std::int64_t> deviceCount = {}; // let the store pick this many free devices
        TimePoint start = {};
    };
    Completion book(BookingRequest request);
    Completion rescheduleBooking(std::string bookingId, TimePoint start, std::int64_t minutes);
    Completion bookingStatus(std::string bookingId, std::string status);

    struct QueueRequest {
        std::string deviceType = {};
        std::string name = {};
        std::string phone = {};
        std::int64_t players = 1;
    };
    Completion addQueue(QueueRequest entry);
    Completion queueStatus(std::string entryId, std::string status);
    Completion saveController(std::optional<std::string> id, std::string name, std::string notes, std::string status);
    Completion addCustomerCredit(std::string customerId, std::int64_t minutes);
    std::vector<RecordPtr> waitingList() const;         // on the board, in order of arrival
    std::vector<RecordPtr> controllersByName() const;   // in text order of their names
    std::vector<RecordPtr> customersWithCredit() const; // in store order

    struct ProductFields {
        bool available = true;
        std::string category = {};
        std::optional<std::string> id = {}; // none for a new product
        std::optional<std::string> image = {};
        std::string name = {};
        std::int64_t price = 0;
    };
    Completion saveProduct(ProductFields product);
    Completion archiveProduct(std::string productId);
    Completion addOrder(std::string sessionId, std::string productId, std::int64_t quantity, std::string notes);
    Completion cancelOrder(std::string orderId, std::string reason);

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
