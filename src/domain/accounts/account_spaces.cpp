/*
 * Stores inactive shop accounts as snapshot texts in the database and turns them back into record
 * maps. Both readers go through decode, so an entry without a usable text still yields a Space,
 * with null items, and callers must test for that.
 */
#include "domain/accounts/account_spaces.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/accounts/snapshot.h"
#include "storage/database.h"

namespace korvanta::account_spaces {
namespace {

Space decode(const std::string& key, const Json& value) {
    const Json* data = nullptr;
    if (value.is_object())
        if (const auto it = value.find("data"); it != value.end() && it->is_string())
            data = &*it;
    return {key, data ? decodeSnapshotItems(data->get_ref<const std::string&>()) : nullptr};
}

} // namespace

std::vector<Space> readAll(const storage::Database& database) {
    std::vector<Space> spaces;
    database.forEach(kStore,
                     [&](const std::string& key, const RecordPtr& value) { spaces.push_back(decode(key, *value)); });
    return spaces;
}

std::optional<Space> read(const storage::Database& database, std::string_view key) {
    const RecordPtr value = database.get(kStore, key);
    if (!value)
        return std::nullopt;
    return decode(std::string(key), *value);
}

// Writes through the caller's transaction, so parking is committed together with the caller's
// other changes. The snapshot and its "updated" stamp use the same instant.
void park(storage::Transaction& transaction, std::string_view key, const RecordMap& items, TimePoint now) {
    transaction.put(kStore, key, Json{{"data", encodeSnapshot(items, now)}, {"updated", stamp(now)}});
}

} // namespace korvanta::account_spaces
