#pragma once

#include "domain/shop_store.h"
#include "storage/database.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

#include <memory>

namespace korvanta::test {

// A store on a database in a temporary directory, with an owner, a manager holding only the
// "book" permission, and a disabled employee. Nobody is logged in until a test says so.
class StoreFixture {
public:
    StoreFixture() { reopen(); }

    explicit StoreFixture(const std::function<void(storage::Transaction&)>& seed) {
        storage::Database::open(databasePath())->transaction(seed);
        reopen();
    }

    // Closes and reopens the database and loads a new store from it, as a restart does.
    void reopen(storage::DatabaseOptions options = {}) {
        store.reset();
        database.reset();
        database = storage::Database::open(databasePath(), std::move(options));
        store = std::make_unique<ShopStore>(*database, clock);
        store->load();
    }

    std::filesystem::path databasePath() const { return dir.file("korvanta.db"); }
    // The file as it stands once a compaction running in the background has ended: a compaction
    // rewrites the bytes without changing what they hold.
    std::string fileBytes() const {
        database->waitForCompaction();
        return readFile(databasePath());
    }

    static void seedStaff(storage::Transaction& t) {
        t.put("entities", "owner", Json{{"id", "owner"}, {"kind", "staff"}, {"name", "سارة"}, {"role", "Owner"}});
        t.put("entities", "manager",
              Json{{"id", "manager"},
                   {"kind", "staff"},
                   {"name", "كريم"},
                   {"role", "Manager"},
                   {"permissions", {"book"}}});
        t.put("entities", "off",
              Json{{"id", "off"},
                   {"kind", "staff"},
                   {"name", "علي"},
                   {"role", "Employee"},
                   {"permissions", {"book"}},
                   {"disabled", true}});
    }

    void logIn(const std::string& id) { store->enterSession(store->find(id)); }

    TempDir dir;
    FakeClock clock;
    std::unique_ptr<storage::Database> database;
    std::unique_ptr<ShopStore> store;
};

} // namespace korvanta::test
