#include "storage/store_set.h"

namespace korvanta::storage {

const StoreRecords* StoreSet::find(std::string_view store) const {
    const auto it = m_stores.find(std::string(store));
    return it == m_stores.end() ? nullptr : &it->second;
}

StoreRecords& StoreSet::obtain(std::string_view store) {
    auto [it, created] = m_stores.try_emplace(std::string(store));
    if (created)
        m_names.emplace_back(store);
    return it->second;
}

RecordPtr StoreSet::get(std::string_view store, std::string_view key) const {
    const StoreRecords* records = find(store);
    if (!records)
        return nullptr;
    const auto it = records->find(key);
    return it == records->end() ? nullptr : it->second;
}

bool StoreSet::put(std::string_view store, std::string_view key, RecordPtr value) {
    return put(store, std::string(key), std::move(value));
}

bool StoreSet::put(std::string_view store, std::string&& key, RecordPtr value) {
    StoreRecords& records = obtain(store);
    // A compacted file lists each store's keys in ascending order: append without a search.
    if (records.empty() || records.rbegin()->first < key) {
        records.emplace_hint(records.end(), std::move(key), std::move(value));
        return false;
    }
    // One search serves both the replacement and the insertion.
    const auto it = records.lower_bound(key);
    if (it != records.end() && it->first == key) {
        it->second = std::move(value);
        return true;
    }
    records.emplace_hint(it, std::move(key), std::move(value));
    return false;
}

bool StoreSet::remove(std::string_view store, std::string_view key) {
    const auto storeIt = m_stores.find(std::string(store));
    if (storeIt == m_stores.end())
        return false;
    const auto it = storeIt->second.find(key);
    if (it == storeIt->second.end())
        return false;
    storeIt->second.erase(it);
    return true;
}

std::size_t StoreSet::recordCount() const {
    std::size_t count = 0;
    for (const auto& [name, records] : m_stores)
        count += records.size();
    return count;
}

} // namespace korvanta::storage
