#pragma once

#include "core/json.h"
#include "storage/store_records.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvanta::storage {

// Every store of a database, remembering the order in which stores were created: compaction
// writes them in that order. Copying it is cheap and the copy stays as it was while the original
// changes (see StoreRecords).
class StoreSet {
public:
    const StoreRecords* find(std::string_view store) const;
    StoreRecords& obtain(std::string_view store);

    RecordPtr get(std::string_view store, std::string_view key) const;

    // Returns whether the key had a record before.
    bool put(std::string_view store, std::string_view key, RecordPtr value);
    bool put(std::string_view store, std::string&& key, RecordPtr value); // takes the key's text
    bool remove(std::string_view store, std::string_view key);

    const std::vector<std::string>& names() const { return m_names; }
    std::size_t recordCount() const;

private:
    std::vector<std::string> m_names;
    std::unordered_map<std::string, StoreRecords> m_stores;
};

} // namespace korvanta::storage
