/*
 * Loads a shop store from seeded records and checks what it makes of them: the record lists, the
 * logged-in user, permissions, settings and the index of running legs. Most tests seed the storage
 * through a callback that fills a transaction, then read the store's view of it. Where a test
 * calls reopen, the listeners added before are gone, while what was stored, such as the login, is
 * read again.
 */
#include "core/record.h"
#include "domain/store_values.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

using test::StoreFixture;

// d2 is written before d1 but listed after it, so the order comes from the keys. The deleted d0 is
// left out of devices() yet is still found by id and counted in items(), while the sync state is
// kept apart from those three.
TEST(ShopStoreLoad, ReadsRecordsInKeyOrderAndListsSkipDeletedOnes) {
    StoreFixture f([](storage::Transaction& t) {
        t.put("entities", "d2", Json{{"id", "d2"}, {"kind", "device"}, {"name", "PS5 ٢"}});
        t.put("entities", "d1", Json{{"id", "d1"}, {"kind", "device"}, {"name", "PS5 ١"}});
        t.put("entities", "d0", Json{{"id", "d0"}, {"kind", "device"}, {"deleted", true}});
        t.put("sync", "state", Json{{"dirty", false}, {"generation", 7}, {"revision", 3}});
    });
    // The namespace is needed because the new variable has the function's name and would hide it
    // in its own initializer.
    const auto devices = korvanta::devices(*f.store);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->at("id"), "d1");
    EXPECT_EQ(devices[1]->at("id"), "d2");
    EXPECT_TRUE(isDeleted(*f.store->find("d0")));
    EXPECT_EQ(f.store->items()->size(), 3u);
    EXPECT_EQ(f.store->syncState(), (Json{{"dirty", false}, {"generation", 7}, {"revision", 3}}));
}

// A stored session only names a user. The login comes back when that id leads to a staff record
// that is not disabled, so "dev", an existing device, is turned away like an unknown id.
TEST(ShopStoreLoad, ARestartKeepsTheUserLoggedInOnlyWhenTheStaffRecordIsEnabled) {
    const struct {
        const char* rule;
        std::string sessionUser;
        bool loggedIn;
    } cases[] = {
        {"an enabled staff record comes back", "manager", true},
        {"a disabled one does not", "off", false},
        {"a missing one does not", "nobody", false},
        {"a record of another kind does not", "dev", false},
    };
    for (const auto& c : cases) {
        StoreFixture f([&](storage::Transaction& t) {
            StoreFixture::seedStaff(t);
            t.put("entities", "dev", Json{{"id", "dev"}, {"kind", "device"}});
            t.put("auth", "session", Json{{"user", c.sessionUser}});
        });
        EXPECT_EQ(f.store->isLoggedIn(), c.loggedIn) << c.rule;
        // Without a login currentUser() still points to an object, an empty one, so its id reads
        // as an empty string and no null check is needed.
        EXPECT_EQ(text(*f.store->currentUser(), "id"), c.loggedIn ? c.sessionUser : "") << c.rule;
    }
}

TEST(ShopStoreLoad, LoggingInAndOutIsKeptAcrossRestarts) {
    StoreFixture f(StoreFixture::seedStaff);
    int told = 0;
    f.store->addListener([&] { ++told; });
    f.logIn("manager");
    EXPECT_EQ(told, 1);
    f.reopen();
    EXPECT_EQ(text(*f.store->currentUser(), "id"), "manager");
    // The reopened store does not know the earlier listener, so it is added again. The count then
    // goes from 1 to 2 on logout; if both were registered it would be 3.
    f.store->addListener([&] { ++told; });
    f.store->logout();
    EXPECT_EQ(told, 2);
    EXPECT_FALSE(f.store->isLoggedIn());
    EXPECT_TRUE(f.store->currentUser()->empty());
    f.reopen();
    EXPECT_FALSE(f.store->isLoggedIn());
}

// Nobody can do anything before logging in. The owner may both book and see reports, while the
// manager gets "book" but not "reports".
TEST(ShopStoreLoad, PermissionsFollowTheRoleAndTheList) {
    StoreFixture f(StoreFixture::seedStaff);
    EXPECT_FALSE(f.store->can("book"));
    f.logIn("owner");
    EXPECT_TRUE(f.store->can("book"));
    EXPECT_TRUE(f.store->can("reports"));
    f.logIn("manager");
    EXPECT_TRUE(f.store->can("book"));
    EXPECT_FALSE(f.store->can("reports"));
    EXPECT_TRUE(f.store->configured());
}

// settings() gives an empty object, not null, when there is no record, so callers can read fields
// from it directly.
TEST(ShopStoreLoad, AnEmptyShopHasNoSettingsAndIsNotConfigured) {
    StoreFixture f;
    EXPECT_TRUE(f.store->settings()->is_object());
    EXPECT_TRUE(f.store->settings()->empty());
    EXPECT_FALSE(f.store->configured());
    EXPECT_TRUE(f.store->syncState().empty());
}

// A leg runs when "closed" is null or absent and it is not deleted, which leaves l2 and l4. For d1
// the index must pass over the closed l1, although its key comes first.
TEST(ShopStoreLoad, RunningLegsAreIndexedByDevice) {
    StoreFixture f([](storage::Transaction& t) {
        t.put("entities", "l1",
              Json{{"id", "l1"}, {"kind", "leg"}, {"device", "d1"}, {"closed", "2026-03-05T17:00:00.000Z"}});
        t.put("entities", "l2", Json{{"id", "l2"}, {"kind", "leg"}, {"device", "d1"}, {"closed", nullptr}});
        t.put("entities", "l3", Json{{"id", "l3"}, {"kind", "leg"}, {"device", "d2"}, {"deleted", true}});
        t.put("entities", "l4", Json{{"id", "l4"}, {"kind", "leg"}, {"device", "d3"}});
    });
    const auto active = f.store->active();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->at("id"), "l2");
    EXPECT_EQ(active[1]->at("id"), "l4");
    EXPECT_EQ(f.store->legFor("d1")->at("id"), "l2");
    EXPECT_EQ(f.store->legFor("d2"), nullptr);
    // The plain list drops only the deleted l3; the closed l1 stays in it.
    EXPECT_EQ(f.store->all("leg").size(), 3u);
}

} // namespace
} // namespace korvanta
