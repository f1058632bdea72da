/*
 * Loads the shop's records into memory, answers reads from them, tracks who is logged in and tells
 * listeners about changes. Most list reads take positions from m_indexes and turn them into
 * records through m_items, so the two must always describe the same map. The store starts empty
 * and load fills it. The login is held in memory and its user id in the database, which is how
 * load can restore it.
 */
#include "domain/shop_store.h"

#include "core/record.h"
#include "domain/front_desk/permissions.h"
#include "domain/record_kinds.h"
#include "domain/store_names.h"
#include "storage/database.h"

#include <algorithm>

namespace korvanta {
namespace {

using stores::kAuthStore;
using stores::kEntities;
using stores::kSessionKey;
using stores::kSyncKey;
using stores::kSyncStore;

// One shared empty map, so settings() and currentUser() can be dereferenced without a null check.
const RecordPtr& emptyRecord() {
    static const RecordPtr empty = std::make_shared<const Json>(Json::object());
    return empty;
}

} // namespace

ShopStore::ShopStore(storage::Database& database, const Clock& clock)
    : m_database(database), m_clock(clock), m_items(std::make_shared<const RecordMap>()) {}

void ShopStore::load() {
    // Everything is read into locals first; if the database throws while reading the records, the
    // state in memory is still the old one.
    const RecordPtr sync = m_database.get(kSyncStore, kSyncKey);
    Json syncState = sync && sync->is_object() ? *sync : Json::object();

    auto items = std::make_shared<RecordMap>();
    items->reserve(m_database.count(kEntities));
    m_database.forEach(kEntities, [&](const std::string& key, const RecordPtr& record) { items->append(key, record); });

    m_syncState = std::move(syncState);
    m_items = std::move(items);
    // Must follow the new m_items, because indexes built on the former map would hold positions
    // that point at the wrong records.
    m_indexes.rebuild(*m_items);

    // Only an enabled staff record comes back logged in after a restart.
    if (const RecordPtr session = m_database.get(kAuthStore, kSessionKey); session && session->is_object()) {
        // The stored login holds just a user id, so the record is looked up in the map loaded
        // above.
        const RecordPtr user = m_items->find(text(*session, "user"));
        if (user && isKind(*user, kinds::staff) && !flag(*user, "disabled"))
            m_currentUserRecord = user;
    }
    notify();
}

std::vector<RecordPtr> ShopStore::all(std::string_view kind) const {
    std::vector<RecordPtr> records;
    const auto& positions = m_indexes.positionsOf(kind);
    records.reserve(positions.size());
    for (const std::size_t position : positions) {
        const RecordPtr& record = m_items->recordAt(position);
        // Deleted records are filtered here, which makes the reserved size an upper bound.
        if (!isDeleted(*record))
            records.push_back(record);
    }
    return records;
}

std::vector<RecordPtr> ShopStore::active() const {
    std::vector<RecordPtr> legs;
    legs.reserve(m_indexes.runningLegs().size());
    for (const std::size_t position : m_indexes.runningLegs())
        legs.push_back(m_items->recordAt(position));
    return legs;
}

std::vector<RecordPtr> ShopStore::openSessions() const {
    std::vector<RecordPtr> sessions;
    sessions.reserve(m_indexes.openSessions().size());
    for (const std::size_t position : m_indexes.openSessions())
        sessions.push_back(m_items->recordAt(position));
    return sessions;
}

std::vector<RecordPtr> ShopStore::closedBetween(std::string_view kind, TimePoint from, TimePoint to) const {
    std::vector<RecordPtr> records;
    for (const std::size_t position : m_indexes.closedBetween(kind, from, to))
        records.push_back(m_items->recordAt(position));
    return records;
}

RecordPtr ShopStore::legFor(std::string_view deviceId) const {
    // Scans the running legs alone, so a device whose legs are all finished gives null.
    for (const std::size_t position : m_indexes.runningLegs()) {
        const RecordPtr& leg = m_items->recordAt(position);
        if (text(*leg, "device") == deviceId)
            return leg;
    }
    return nullptr;
}

RecordPtr ShopStore::find(std::string_view id) const {
    return m_items->find(id);
}

RecordPtr ShopStore::settings() const {
    const RecordPtr settings = m_items->find("settings");
    return settings && settings->is_object() ? settings : emptyRecord();
}

// Falls back to the record remembered at login when its id is no longer in the map.
RecordPtr ShopStore::currentUser() const {
    if (!m_currentUserRecord)
        return emptyRecord();
    // The live record, so that edits to the user's own record take effect at once.
    if (const RecordPtr live = m_items->find(text(*m_currentUserRecord, "id")))
        return live;
    return m_currentUserRecord;
}

bool ShopStore::configured() const {
    // One staff record that is not deleted is enough, whatever its role and even if it is
    // disabled.
    return std::any_of(m_indexes.positionsOf(kinds::staff).begin(), m_indexes.positionsOf(kinds::staff).end(),
                       [&](std::size_t position) { return !isDeleted(*m_items->recordAt(position)); });
}

bool ShopStore::can(std::string_view permission) const {
    const RecordPtr user = currentUser();
    // An owner passes before the list is read, so an owner record needs no permissions of its own.
    // For others a missing or malformed list means no.
    if (isOwner(*user))
        return true;
    const auto permissions = user->find("permissions");
    if (permissions == user->end() || !permissions->is_array())
        return false;
    return std::any_of(permissions->begin(), permissions->end(), [&](const Json& key) {
        // The type test comes first because get_ref throws on a value that is not a string.
        return key.is_string() && key.get_ref<const std::string&>() == permission;
    });
}

void ShopStore::enterSession(RecordPtr staff) {
    // Written before memory changes: if the write throws, nobody is logged in and no listener is
    // told.
    m_database.put(kAuthStore, kSessionKey, Json{{"user", text(*staff, "id")}});
    m_currentUserRecord = std::move(staff);
    notify();
}

void ShopStore::logout() {
    // The reverse order of enterSession: the user is logged out in memory even if the database
    // then fails. The failure is held back until listeners have heard of the logout, then passed
    // to the caller.
    m_currentUserRecord = nullptr;
    std::exception_ptr failure;
    try {
        m_database.remove(kAuthStore, kSessionKey);
    } catch (...) {
        failure = std::current_exception();
    }
    notify();
    if (failure)
        std::rethrow_exception(failure);
}

ShopStore::ListenerId ShopStore::addListener(Listener listener) {
    // Ids count upwards and are not reused, so removing an old id twice cannot hit a newer
    // listener.
    const ListenerId id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void ShopStore::removeListener(ListenerId id) {
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
}

void ShopStore::notify() {
    // A listener may add or remove listeners; tell the ones registered when the change landed.
    const auto listeners = m_listeners;
    // A listener removed during this round is still called in it, so what it captured must live
    // until the round ends. One that throws stops the rest.
    for (const auto& [id, listener] : listeners)
        listener();
}

} // namespace korvanta
