#include "read_only_shop.h"

#include "storage/log_format.h"

#include <cstdlib>
#include <stdexcept>

namespace korvanta::tool {

ReadOnlyShop::ReadOnlyShop(const std::filesystem::path& dataDir, const Clock& clock) {
    const std::filesystem::path databaseFile = dataDir / "korvanta.db";
    std::error_code missing;
    if (!std::filesystem::exists(databaseFile, missing) &&
        !std::filesystem::exists(storage::temporaryTwinOf(databaseFile), missing))
        throw std::runtime_error("no database file at " + databaseFile.string());
    const storage::FileInspection inspection = storage::inspectDatabaseFile(databaseFile);
    if (inspection.wouldRefuse)
        throw std::runtime_error("the first line of " + databaseFile.string() + " is not a readable header");
    m_damaged = inspection.image.stats.damaged();

    std::string pattern = (std::filesystem::temp_directory_path() / "korvanta-tool-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    m_scratch = pattern;
    try {
        m_copy = storage::Database::open(m_scratch / "korvanta.db");
        m_copy->transaction([&](storage::Transaction& transaction) {
            if (const storage::StoreRecords* entities = inspection.image.stores.find(ShopStore::kEntities))
                for (const auto& [key, record] : *entities)
                    transaction.put(ShopStore::kEntities, key, record);
        });
        m_store = std::make_unique<ShopStore>(*m_copy, clock);
        m_store->load();
    } catch (...) {
        m_store.reset();
        m_copy.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_scratch, ignored);
        throw;
    }
}

ReadOnlyShop::~ReadOnlyShop() {
    m_store.reset();
    m_copy.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_scratch, ignored);
}

} // namespace korvanta::tool
