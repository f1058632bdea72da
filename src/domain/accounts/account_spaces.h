#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "domain/record_map.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

namespace storage {
class Database;
class Transaction;
} // namespace storage

// The data of the shop accounts of this machine that are not live, each parked as a snapshot
// document under its account key in the database store "account_spaces".
namespace account_spaces {

inline constexpr std::string_view kStore = "account_spaces";
inline constexpr std::string_view kLocalPrefix = "local:";

struct Space {
    std::string key;
    std::shared_ptr<const RecordMap> items; // null when the parked text cannot be read
};

// Every parked account, ascending by key.
std::vector<Space> readAll(const storage::Database& database);

// The parked account under key, or none.
std::optional<Space> read(const storage::Database& database, std::string_view key);

// Parks items under key as {"data": snapshot text, "updated": stamp of now}.
void park(storage::Transaction& transaction, std::string_view key, const RecordMap& items, TimePoint now);

} // namespace account_spaces
} // namespace korvanta
