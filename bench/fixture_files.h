#pragma once

#include "core/json.h"
#include "core/temporary_directory.h"
#include "domain/shop_store.h"
#include "sqlite_kv.h"
#include "storage/database.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace korvanta::bench {

// The same shop written once in each format. Both files stay as they were made, so every load
// reads the same bytes; benchmarks that write work on copies.
struct ShopFixture {
    std::size_t recordCount = 0;
    std::filesystem::path shopFile;
    std::filesystem::path sqliteFile;
    std::string ownerId;
    std::string deviceId; // the device whose notes the write benchmarks keep changing
    std::size_t deviceCount = 0;
    std::size_t runningLegs = 0;
};

// Working copies that the write benchmarks keep changing. Each is opened once per size and kept
// across repetitions, so that the store's compaction comes round as often as it would in a shop
// and no repetition pays for opening.
struct WritableShop {
    std::filesystem::path path;
    std::unique_ptr<storage::Database> database;
    std::unique_ptr<ShopStore> store; // with the owner logged in
    std::uint64_t changes = 0;
};

struct WritableSqlite {
    std::unique_ptr<SqliteKv> kv;
    Json device; // the record the commits keep rewriting, as last written
    std::uint64_t commits = 0;
};

class FixtureSet {
public:
    // Built on first request: the larger shops take seconds to write.
    const ShopFixture& fixture(std::size_t recordCount);

    // A store loaded once per size and shared by the benchmarks that only read.
    const ShopStore& loadedStore(std::size_t recordCount);

    WritableShop& writableShop(std::size_t recordCount);
    WritableSqlite& writableSqlite(std::size_t recordCount);

    // A durable copy of a fixture file, so that its first commit does not also flush the copy.
    std::filesystem::path writableCopy(const std::filesystem::path& source, const std::string& name) const;

private:
    struct LoadedShop {
        std::unique_ptr<storage::Database> database;
        std::unique_ptr<ShopStore> store;
    };

    TemporaryDirectory m_directory{"korvanta-bench-"};
    std::map<std::size_t, ShopFixture> m_fixtures;
    std::map<std::size_t, LoadedShop> m_loaded;
    std::map<std::size_t, WritableShop> m_writableShops;
    std::map<std::size_t, WritableSqlite> m_writableSqlite;
};

} // namespace korvanta::bench
