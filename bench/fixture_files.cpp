/*
 * Makes the shop files for each record count and opens working copies of them. Every accessor
 * fills its own map entry on first request and returns a reference to it, which stays valid
 * because std::map does not move its entries when others are added. The loaded store, the writable
 * shop and the writable SQLite file each take their source from fixture() and pass it through
 * writableCopy(), whose differing target names keep them from sharing a file.
 */
#include "fixture_files.h"

#include "core/clock.h"
#include "domain/store_names.h"
#include "shop_records.h"
#include "sqlite_kv.h"
#include "storage/log_format.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace korvanta::bench {
namespace {

// Large transactions keep fixture building to a few seconds; the benchmarks never see them.
constexpr std::size_t kFixtureBatch = 5'000;

void syncFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved before close(), which may overwrite errno.
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw std::system_error(error, std::generic_category(), "cannot sync " + path.string());
    }
    ::close(fd);
}

// The database is local to this function, so it is closed before fixture() hands out the path for
// copying.
void writeShopFile(const std::filesystem::path& path, const ShopRecords& shop) {
    const auto database = storage::Database::open(path);
    // One transaction per batch: 12,000 records would be written as 0 to 4,999, 5,000 to 9,999 and
    // 10,000 to 11,999, with std::min cutting the last batch short.
    for (std::size_t first = 0; first < shop.records.size(); first += kFixtureBatch) {
        database->transaction([&](storage::Transaction& transaction) {
            const std::size_t end = std::min(first + kFixtureBatch, shop.records.size());
            for (std::size_t i = first; i < end; ++i) {
                const Json& record = shop.records[i];
                transaction.put(stores::kEntities, record.at("id").get<std::string>(), record);
            }
        });
    }
    database->put(stores::kSyncStore, stores::kSyncKey, Json{{"dirty", false}, {"generation", shop.records.size()}});
}

} // namespace

const ShopFixture& FixtureSet::fixture(std::size_t recordCount) {
    if (const auto it = m_fixtures.find(recordCount); it != m_fixtures.end())
        return it->second;

    const ShopRecords shop = makeShopRecords(recordCount);
    ShopFixture fixture;
    // Counts the records really made, while the map key and the file names use the requested
    // count.
    fixture.recordCount = shop.records.size();
    fixture.shopFile = m_directory.path() / ("shop-" + std::to_string(recordCount) + ".db");
    fixture.sqliteFile = m_directory.path() / ("shop-" + std::to_string(recordCount) + ".sqlite");
    fixture.ownerId = shop.ownerId;
    fixture.deviceId = shop.deviceIds.front();
    fixture.deviceCount = shop.deviceIds.size();
    fixture.runningLegs = shop.runningLegs;

    writeShopFile(fixture.shopFile, shop);
    // Both files are filled from the same records, so that timings of the two formats can be
    // compared. The SqliteKv is a temporary and does not outlive this statement.
    SqliteKv(fixture.sqliteFile).insertAll(shop.records, kFixtureBatch);
    // Entered only after both files are written, so an exception on the way leaves no entry for a
    // half-made fixture.
    return m_fixtures.emplace(recordCount, std::move(fixture)).first->second;
}

const ShopStore& FixtureSet::loadedStore(std::size_t recordCount) {
    // operator[] creates an empty entry on first use; its null store is what marks it as still to
    // be opened.
    auto& loaded = m_loaded[recordCount];
    if (!loaded.store) {
        // A copy of its own: the load benchmark opens the fixture itself, and one shop has one writer.
        loaded.database = storage::Database::open(
            writableCopy(fixture(recordCount).shopFile, "loaded-" + std::to_string(recordCount) + ".db"));
        loaded.store = std::make_unique<ShopStore>(*loaded.database, SystemClock::instance());
        loaded.store->load();
    }
    return *loaded.store;
}

WritableShop& FixtureSet::writableShop(std::size_t recordCount) {
    WritableShop& shop = m_writableShops[recordCount];
    if (!shop.store) {
        const ShopFixture& source = fixture(recordCount);
        shop.path = writableCopy(source.shopFile, "change-" + std::to_string(recordCount) + ".db");
        shop.database = storage::Database::open(shop.path);
        shop.store = std::make_unique<ShopStore>(*shop.database, SystemClock::instance());
        shop.store->load();
        // The owner can only be found once load() has filled the store. The login is done once and
        // carries over to later calls for this size.
        const RecordPtr owner = shop.store->find(source.ownerId);
        if (!owner)
            throw std::runtime_error("the fixture has no owner to log in");
        shop.store->enterSession(owner);
    }
    return shop;
}

WritableSqlite& FixtureSet::writableSqlite(std::size_t recordCount) {
    WritableSqlite& sqlite = m_writableSqlite[recordCount];
    if (!sqlite.kv) {
        const ShopFixture& source = fixture(recordCount);
        sqlite.kv = std::make_unique<SqliteKv>(
            writableCopy(source.sqliteFile, "commit-" + std::to_string(recordCount) + ".sqlite"));
        const auto device = sqlite.kv->value(source.deviceId);
        if (!device)
            throw std::runtime_error("the SQLite fixture has no device to change");
        // Parsed once here, so that a commit can change the record without first reading it back.
        sqlite.device = Json::parse(*device);
    }
    return sqlite;
}

// Whatever already stands under `name` is deleted, so each working copy needs a name of its own;
// asking again for one in use would remove the file beneath its open database.
std::filesystem::path FixtureSet::writableCopy(const std::filesystem::path& source, const std::string& name) const {
    const auto target = m_directory.path() / name;
    // Leftovers of an earlier run on the same name would change what the copy holds.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(target.string() + suffix);
    std::filesystem::remove(storage::temporaryTwinOf(target));
    // Without an overwrite option copy_file fails on an existing target, which is another reason
    // for the removals above. remove() accepts a file that is not there, so a first run passes
    // through them unharmed.
    std::filesystem::copy_file(source, target);
    syncFile(target);
    return target;
}

} // namespace korvanta::bench
