// The one road for every change.
#include "core/json_depth.h"
#include "core/record.h"
#include "core/state_error.h"
#include "domain/store_values.h"
#include "storage/storage_error.h"
#include "support/full_disk.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

using test::StoreFixture;

// The starting point for the counts below: generation 4, revision 2 and nothing dirty. One
// committed change therefore gives generation 5, two give 6, and a refused one leaves 4.
void seedShop(storage::Transaction& t) {
    StoreFixture::seedStaff(t);
    t.put("entities", "d1", Json{{"id", "d1"}, {"kind", "device"}, {"name", "PS5 ١"}, {"rate", 5000}});
    t.put("sync", "state", Json{{"dirty", false}, {"generation", 4}, {"revision", 2}});
}

// The strings are captured by value because a change can wait in the queue until after the
// caller's temporaries are gone. edit() hands out the working copy's record to change in place;
// its result is used without a null check, so the id has to exist.
ShopStore::Mutator rename(const std::string& id, const std::string& name) {
    return [=](WorkingCopy& records) { (*records.edit(id))["name"] = name; };
}

std::vector<RecordPtr> activities(const ShopStore& store) {
    return store.all("activity");
}

// A commit stores the edited record, one activity entry and the sync state together, then tells
// the listeners once. The generation goes from 4 to 5 and dirty turns true, while the revision
// stays at 2.
TEST(ShopStoreMutate, AChangeIsStoredLoggedAndBumpsTheGeneration) {
    StoreFixture f(seedShop);
    f.logIn("manager");
    int told = 0;
    f.store->addListener([&] { ++told; });

    const Completion done = f.store->_mutate("book", "تعديل جهاز", rename("d1", "PS5 VIP"));
    ASSERT_TRUE(done.succeeded()) << done.errorMessage();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(f.store->find("d1")->at("name"), "PS5 VIP");
    EXPECT_EQ(f.store->syncState(), (Json{{"dirty", true}, {"generation", 5}, {"revision", 2}}));

    const auto logged = activities(*f.store);
    ASSERT_EQ(logged.size(), 1u);
    const Json& activity = *logged[0];
    // The entry's id is made during the change and can't be known beforehand, so it is copied from
    // the result; the other fields are compared exactly.
    EXPECT_EQ(activity, (Json{{"id", activity.at("id")},
                              {"kind", "activity"},
                              {"action", "تعديل جهاز"},
                              {"actor", "كريم"},
                              {"actorId", "manager"},
                              {"at", "2026-03-05T18:00:00.000Z"}}));

    // Reading everything again after a reopen shows that the change reached the file and not just
    // the memory.
    f.reopen();
    EXPECT_EQ(f.store->find("d1")->at("name"), "PS5 VIP");
    EXPECT_EQ(activities(*f.store).size(), 1u);
    EXPECT_EQ(integerOr(f.store->syncState(), "generation", 0), 5);
}

// The role is written "Owner" with a capital and the record has no permission list, yet the change
// is allowed. The mutator edits nothing, and the action is logged all the same.
TEST(ShopStoreMutate, AnOwnerWithoutANameIsLoggedAsTheOwner) {
    StoreFixture f([](storage::Transaction& t) {
        t.put("entities", "o", Json{{"id", "o"}, {"kind", "staff"}, {"role", "Owner"}, {"name", ""}});
    });
    f.logIn("o");
    ASSERT_TRUE(f.store->_mutate("settings", "حفظ الإعدادات", [](WorkingCopy&) {}).succeeded());
    EXPECT_EQ(activities(*f.store)[0]->at("actor"), "المالك");
}

// A change can be stopped before the mutator runs (permission), inside it (a thrown StateError) or
// after it (a record that can't be stored). The outcome must be the same each time: file, items,
// activities and generation stay as they were.
TEST(ShopStoreMutate, RefusedChangesWriteNothing) {
    const struct {
        const char* rule;
        std::string user; // empty: nobody logged in
        std::string permission;
        ShopStore::Mutator mutator;
        std::string message;
    } cases[] = {
        {"nobody logged in", "", "book", rename("d1", "x"), std::string(kNoPermission)},
        {"missing permission", "manager", "reports", rename("d1", "x"), std::string(kNoPermission)},
        {"mutator refuses after editing", "owner", "book",
         [](WorkingCopy& records) {
             (*records.edit("d1"))["name"] = "x";
             // The name has already been edited when this is thrown, so the test fails if edits
             // reach the store before the mutator has returned.
             throw StateError("الجهاز مشغول");
         },
         "الجهاز مشغول"},
        {"a record nested too deep to be stored", "owner", "book",
         [](WorkingCopy& records) {
             // Wraps an array in another 20,000 times. Moving the inner value keeps each step
             // short, where a copy would have to walk the whole nesting built so far.
             Json deep = Json::array();
             for (int i = 0; i < 20'000; ++i) {
                 Json outer = Json::array();
                 outer.push_back(std::move(deep));
                 deep = std::move(outer);
             }
             (*records.edit("d1"))["notes"] = std::move(deep);
         },
         std::string(kRecordTooDeep)},
    };
    for (const auto& c : cases) {
        StoreFixture f(seedShop);
        if (!c.user.empty())
            f.logIn(c.user);
        // Taken after the login, because logging in is itself written to the storage and would
        // show up as a difference.
        const std::string fileBefore = f.fileBytes();
        const auto itemsBefore = f.store->items();
        bool mutatorRan = false;
        const Completion done = f.store->_mutate(c.permission, "x", [&](WorkingCopy& records) {
            mutatorRan = true;
            c.mutator(records);
        });
        EXPECT_TRUE(done.failed()) << c.rule;
        EXPECT_EQ(done.errorMessage(), c.message) << c.rule;
        // Permission is checked before the mutator is called, so it must not have run in the two
        // rows with that message; in the other two it ran and its work was thrown away.
        EXPECT_EQ(mutatorRan, c.message != kNoPermission) << c.rule;
        EXPECT_EQ(f.fileBytes(), fileBefore) << c.rule;
        // Compares the handle taken before with the current one, so a refused change must not even
        // swap in an equal set of items.
        EXPECT_EQ(f.store->items(), itemsBefore) << c.rule;
        EXPECT_EQ(f.store->find("d1")->at("name"), "PS5 ١") << c.rule;
        EXPECT_TRUE(activities(*f.store).empty()) << c.rule;
        EXPECT_EQ(integerOr(f.store->syncState(), "generation", 0), 4) << c.rule;
    }
}

// The permission check looks at the staff record as it is now, not just at who is logged in.
TEST(ShopStoreMutate, AUserDisabledWhileLoggedInIsRefused) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    ASSERT_TRUE(f.store->_mutate("staff", "تعطيل", [](WorkingCopy& r) { (*r.edit("manager"))["disabled"] = true; })
                    .succeeded());
    // The session began before the owner's change reached this store.
    f.logIn("manager");
    // "book" is a permission the manager otherwise has, so the disabled flag is the only cause of
    // this refusal.
    const Completion done = f.store->_mutate("book", "x", rename("d1", "x"));
    EXPECT_EQ(done.errorMessage(), kNoPermission);
}

// Renaming d1 to the name it already has leaves the record equal to the stored one, so it is not
// written again. The change still counts: the activity and the new generation are saved.
TEST(ShopStoreMutate, AnUnchangedValueWritesOnlyTheActivityAndTheSyncState) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    const std::string before = f.fileBytes();
    ASSERT_TRUE(f.store->_mutate("devices", "حفظ", rename("d1", "PS5 ١")).succeeded());
    // Commits are added to the end of the file, so whatever follows the earlier length is exactly
    // what this change wrote.
    const std::string appended = f.fileBytes().substr(before.size());
    EXPECT_EQ(std::count(appended.begin(), appended.end(), '\n'), 3) << "two records and the commit's marker";
    EXPECT_NE(appended.find("\"kind\":\"activity\""), std::string::npos);
    EXPECT_NE(appended.find("\"store\":\"sync\""), std::string::npos);
    EXPECT_EQ(appended.find("\"key\":\"d1\""), std::string::npos);
}

// The fields and values are the same and only "id" and "kind" trade places, yet the record is
// written. The comparison must respect field order, or the stored order would no longer match what
// was put.
TEST(ShopStoreMutate, AReorderedRecordCountsAsChanged) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    const std::string before = f.fileBytes();
    ASSERT_TRUE(
        f.store
            ->_mutate("devices", "حفظ",
                      [](WorkingCopy& r) {
                          r.put("d1", Json{{"kind", "device"}, {"id", "d1"}, {"name", "PS5 ١"}, {"rate", 5000}});
                      })
            .succeeded());
    EXPECT_NE(f.fileBytes().substr(before.size()).find("\"key\":\"d1\""), std::string::npos);
}

// A commit builds a new state and leaves the old one alone, so a reader can go on using its items
// and record pointers while changes happen.
TEST(ShopStoreMutate, AReaderHoldingTheOldStateSeesItUnchanged) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    const auto old = f.store->items();
    const RecordPtr oldDevice = f.store->find("d1");
    ASSERT_TRUE(f.store
                    ->_mutate("devices", "x",
                              [](WorkingCopy& r) {
                                  (*r.edit("d1"))["name"] = "changed";
                                  r.put("new", Json{{"id", "new"}, {"kind", "device"}});
                              })
                    .succeeded());
    EXPECT_EQ(old->find("d1")->at("name"), "PS5 ١");
    EXPECT_EQ(oldDevice->at("name"), "PS5 ١");
    EXPECT_EQ(old->find("new"), nullptr);
    // The old state holds three staff records and d1. The new one has two more, the added device
    // and the activity entry of the change, which makes 6.
    EXPECT_EQ(old->size(), 4u);
    EXPECT_EQ(f.store->items()->size(), 6u);
}

// The working copy and the store are two views: edits show in the first at once and in the second
// only after the commit.
TEST(ShopStoreMutate, TheMutatorSeesItsOwnEditsAndStoreReadsSeeTheCommittedState) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    ASSERT_TRUE(f.store
                    ->_mutate("devices", "x",
                              [&](WorkingCopy& r) {
                                  r.put("d2", Json{{"id", "d2"}, {"kind", "device"}, {"name", "Xbox"}});
                                  (*r.edit("d1"))["deleted"] = true;
                                  // ofKind counts d1 although it was just marked deleted. The
                                  // store's devices() skips deleted records, and it also gives 1
                                  // below, but for another reason: it still sees d1 undeleted and
                                  // no d2.
                                  EXPECT_EQ(r.ofKind("device").size(), 2u);
                                  EXPECT_EQ(r.find("d2")->at("name"), "Xbox");
                                  EXPECT_EQ(devices(*f.store).size(), 1u);
                                  EXPECT_EQ(f.store->find("d2"), nullptr);
                                  std::vector<std::string> order;
                                  r.forEach([&](const std::string& id, const Json&) { order.push_back(id); });
                                  // Added records are visited after those already in the store. By
                                  // key, d2 would come before "manager".
                                  EXPECT_EQ(order.back(), "d2");
                              })
                    .succeeded());
    const auto devices = korvanta::devices(*f.store);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]->at("id"), "d2");
}

// Committing a leg without "closed" makes it the running leg of its device, and setting "closed"
// in a later commit takes it out again, so legFor can be trusted right after each change without a
// reload.
TEST(ShopStoreMutate, TheRunningLegIndexFollowsCommits) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    ASSERT_TRUE(f.store
                    ->_mutate("start", "بدء",
                              [](WorkingCopy& r) {
                                  r.put("l1", Json{{"id", "l1"}, {"kind", "leg"}, {"device", "d1"}});
                              })
                    .succeeded());
    EXPECT_EQ(f.store->legFor("d1")->at("id"), "l1");
    ASSERT_TRUE(
        f.store
            ->_mutate("finish", "إنهاء", [](WorkingCopy& r) { (*r.edit("l1"))["closed"] = "2026-03-05T19:00:00.000Z"; })
            .succeeded());
    EXPECT_EQ(f.store->legFor("d1"), nullptr);
    EXPECT_TRUE(f.store->active().empty());
}

// Changes run one at a time. The second is requested from inside the first's mutator and only
// queued there; it runs once the first is committed, and so it reads the name "first". Both are
// done when the outer call returns, and the generation has gone from 4 to 6.
TEST(ShopStoreMutate, AChangeRequestedDuringAnotherRunsAfterItAndSeesItsResult) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    std::vector<std::string> order;
    Completion second;
    const Completion first = f.store->_mutate("devices", "أول", [&](WorkingCopy& r) {
        order.push_back("first");
        (*r.edit("d1"))["name"] = "first";
        second = f.store->_mutate(
            "devices", "ثان", [&](WorkingCopy& r2) { order.push_back("second sees " + text(*r2.find("d1"), "name")); });
        // Running the inner change at once would have it work on the state from before the outer
        // edit, so it must still be waiting here.
        EXPECT_TRUE(second.isPending());
    });
    EXPECT_TRUE(first.succeeded());
    EXPECT_TRUE(second.succeeded());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second sees first"}));
    EXPECT_EQ(integerOr(f.store->syncState(), "generation", 0), 6);
}

// Listeners are told while the queue is still busy, so a change they ask for waits until they have
// returned.
TEST(ShopStoreMutate, AChangeFromAListenerRunsAfterTheOneThatToldIt) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    std::vector<std::string> order;
    bool reacted = false;
    f.store->addListener([&] {
        if (reacted)
            return;
        // Set before the new change is requested, because its commit tells this listener again;
        // without the flag each reaction would cause another without end.
        reacted = true;
        f.store->_mutate("devices", "ردّ", [&](WorkingCopy&) { order.push_back("reaction"); });
        order.push_back("listener returned");
    });
    const Completion done = f.store->_mutate("devices", "x", [&](WorkingCopy&) { order.push_back("change"); });
    EXPECT_TRUE(done.succeeded());
    EXPECT_EQ(order, (std::vector<std::string>{"change", "listener returned", "reaction"}));
}

TEST(ShopStoreMutate, AnExclusiveActionHoldsTheQueueUntilItSettles) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    Completion snapshot;
    // The action returns a completion that is still open, and the queue is held until it settles.
    // The copy it returns shares its state with the test's own handle, so settling that handle
    // below ends the wait.
    const Completion exclusive = f.store->_exclusive([&] { return snapshot; });
    const Completion change = f.store->_mutate("devices", "x", rename("d1", "after"));
    EXPECT_TRUE(change.isPending());
    EXPECT_EQ(f.store->find("d1")->at("name"), "PS5 ١");
    // Failing the action ends its hold just as success would: the error goes to the exclusive
    // caller alone, and the waiting rename runs within this call.
    snapshot.fail(std::make_exception_ptr(StateError("تعذر")));
    EXPECT_EQ(exclusive.errorMessage(), "تعذر");
    EXPECT_TRUE(change.succeeded());
    EXPECT_EQ(f.store->find("d1")->at("name"), "after");
}

// The write comes before the new state is shown, so when it fails there is nothing to take back in
// memory, no listener is told and the file has the same bytes as before.
TEST(ShopStoreMutate, AFailedWriteLeavesTheStoreAsItWasAndTheQueueGoesOn) {
    StoreFixture f(seedShop);
    const auto disk = std::make_shared<test::FullDisk>();
    f.reopen({disk});
    f.logIn("owner");
    const std::string before = f.fileBytes();
    int told = 0;
    f.store->addListener([&] { ++told; });

    // The disk fills up only after the login, which needs to write as well.
    disk->full = true;
    const Completion failed = f.store->_mutate("devices", "x", rename("d1", "lost"));
    EXPECT_TRUE(failed.failed());
    EXPECT_EQ(f.fileBytes(), before);
    EXPECT_EQ(f.store->find("d1")->at("name"), "PS5 ١");
    EXPECT_EQ(integerOr(f.store->syncState(), "generation", 0), 4);
    EXPECT_EQ(told, 0);

    disk->full = false;
    EXPECT_TRUE(f.store->_mutate("devices", "x", rename("d1", "kept")).succeeded());
    EXPECT_EQ(f.store->find("d1")->at("name"), "kept");
    // The generation is 5 and not 6: the failed change did not use up a number.
    EXPECT_EQ(integerOr(f.store->syncState(), "generation", 0), 5);
}

} // namespace
} // namespace korvanta
