/*
 * Finds stores by name in a hash map and keeps their creation order in a separate list, which
 * grows only when obtain() makes a new store.
 */
#include "storage/store_set.h"

namespace korvanta::storage {

const StoreRecords* StoreSet::find(std::string_view store) const {
    const auto it = m_stores.find(std::string(store));
    return it == m_stores.end() ? nullptr : &it->second;
}

StoreRecords& StoreSet::obtain(std::string_view store) {
    // Does nothing for a known name, so each name is listed once. The returned reference survives
    // later additions, because unordered_map does not move its elements.
    auto [it, created] = m_stores.try_emplace(std::string(store));
    if (created)
        m_names.emplace_back(store);
    return it->second;
}

RecordPtr StoreSet::get(std::string_view store, std::string_view key) const {
    const StoreRecords* records = find(store);
    return records ? records->get(key) : nullptr;
}

bool StoreSet::put(std::string_view store, std::string_view key, RecordPtr value) {
    return put(store, std::string(key), std::move(value));
}

bool StoreSet::put(std::string_view store, std::string&& key, RecordPtr value) {
    return obtain(store).put(std::move(key), std::move(value));
}

bool StoreSet::remove(std::string_view store, std::string_view key) {
    const auto it = m_stores.find(std::string(store));
    // Unlike put(), this creates no store for an unknown name. Removing the last record leaves the
    // empty store and its name in place.
    return it != m_stores.end() && it->second.remove(key);
}

std::size_t StoreSet::recordCount() const {
    std::size_t count = 0;
    for (const auto& [name, records] : m_stores)
        count += records.size();
    return count;
}

} // namespace korvanta::storage
