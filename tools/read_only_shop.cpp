/*
 * Builds a store from a copy of the shop's database. The constructor inspects the original file,
 * puts its entity records into a new database in a temporary directory, and loads the store from
 * that. Each step rests on the one before, so teardown runs backwards: store, copy, directory.
 */
#include "read_only_shop.h"

#include "domain/store_names.h"
#include "storage/log_format.h"

#include <stdexcept>

namespace korvanta::tool {

ReadOnlyShop::ReadOnlyShop(const std::filesystem::path& dataDir, const Clock& clock) {
    const std::filesystem::path databaseFile = dataDir / "korvanta.db";
    std::error_code missing;
    // Refused only when both the file and its temporary twin are absent. The error_code form makes
    // a failed lookup count as absent instead of throwing.
    if (!std::filesystem::exists(databaseFile, missing) &&
        !std::filesystem::exists(storage::temporaryTwinOf(databaseFile), missing))
        throw std::runtime_error("no database file at " + databaseFile.string());
    const storage::FileInspection inspection = storage::inspectDatabaseFile(databaseFile);
    if (inspection.wouldRefuse)
        throw std::runtime_error("the first line of " + databaseFile.string() + " is not a readable header");
    m_damaged = inspection.image.stats.damaged();

    m_scratch = std::make_unique<TemporaryDirectory>("korvanta-tool-");
    // The destructor does not run for a constructor that throws.
    try {
        m_copy = storage::Database::open(m_scratch->file("korvanta.db"));
        m_copy->transaction([&](storage::Transaction& transaction) {
            // An image without this store leaves the copy empty.
            if (const storage::StoreRecords* entities = inspection.image.stores.find(stores::kEntities))
                for (const auto& [key, record] : *entities)
                    transaction.put(stores::kEntities, key, record);
        });
        m_store = std::make_unique<ShopStore>(*m_copy, clock);
        m_store->load();
    } catch (...) {
        // The store and the copy go before the directory that holds the copy.
        m_store.reset();
        m_copy.reset();
        throw;
    }
}

ReadOnlyShop::~ReadOnlyShop() {
    m_store.reset();
    m_copy.reset();
}

} // namespace korvanta::tool
