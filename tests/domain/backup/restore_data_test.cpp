// Snapshots for backups and replacing every record with those of a backup.
#include "core/record.h"
#include "domain/accounts/record_validation.h"
#include "domain/accounts/snapshot.h"
#include "domain/backup/backup_document.h"
#include "support/full_disk.h"
#include "support/manual_work.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

using test::StoreFixture;

// The macro is wrapped in std::string first, so that + joins strings even when the macro is a
// plain literal.
std::string fixture(const std::string& name) {
    return test::readFile(std::string(KORVANTA_TEST_DATA) + "/backup/" + name);
}

// The shop as it stands before a restore. The tests lean on these values: dev-old and the shop
// name القديم must be gone afterwards, the session row means the owner is already logged in when
// the store opens, and generation 7 with revision 3 shows which of the two counters a restore
// moves.
void seedShop(storage::Transaction& t) {
    StoreFixture::seedStaff(t);
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "القديم"}});
    t.put("entities", "dev-old", Json{{"id", "dev-old"}, {"kind", "device"}, {"name", "PC 1"}, {"rate", 2000}});
    t.put("auth", "session", Json{{"user", "owner"}});
    t.put("sync", "state", Json{{"dirty", false}, {"generation", 7}, {"revision", 3}});
}

// Everything a refused restore must leave as it was.
struct Stored {
    std::string entities;
    std::string session;
    std::string sync;
    // Rows in sync_recovery, where a restore that succeeds leaves its safety copy of the former
    // records.
    std::size_t recoveries;
    // Rows in account_spaces, where a restore that succeeds also writes the restored records.
    std::size_t spaces;
    bool operator==(const Stored&) const = default;
};

// Reads the database rather than the store, so a comparison of two results shows what was written,
// whatever the store holds in memory. Keys are joined with the dumped values, so a record moved to
// another key counts as a difference too.
Stored stored(const StoreFixture& f) {
    std::string entities;
    f.database->forEach("entities",
                        [&](const std::string& key, const RecordPtr& value) { entities += key + value->dump(); });
    const RecordPtr session = f.database->get("auth", "session");
    const RecordPtr sync = f.database->get("sync", "state");
    // A missing session or sync row becomes an empty string, so a row that appears or disappears
    // between two calls also makes them unequal.
    return {entities, session ? session->dump() : "", sync ? sync->dump() : "", f.database->count("sync_recovery"),
            f.database->count("account_spaces")};
}

TEST(BackupSnapshot, HoldsTheRecordsAndTheGenerationOfOneMoment) {
    StoreFixture f(seedShop);
    f.logIn("owner");
    // This change is asked for before the snapshot, so the snapshot must contain its note and
    // count it: the seeded generation 7 becomes 8.
    const Completion change =
        f.store->_mutate("devices", "تعديل", [](WorkingCopy& copy) { (*copy.edit("dev-old"))["notes"] = "جديد"; });
    std::optional<BackupSnapshot> snapshot;
    ASSERT_TRUE(f.store->backupSnapshot([&](BackupSnapshot taken) { snapshot = taken; }).succeeded());
    ASSERT_TRUE(change.succeeded());
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->generation, 8);
    // The fixture's clock has not moved since the snapshot was taken, so encoding the current
    // items at the same time must give the same text.
    EXPECT_EQ(snapshot->data(), encodeSnapshot(*f.store->items(), f.clock.now()));
    EXPECT_NE(snapshot->data().find("جديد"), std::string::npos);
}

TEST(BackupSnapshot, AStoreWithoutAGenerationGivesZero) {
    StoreFixture f;
    // Starts at -1 so that a callback that did not run cannot pass for a generation of 0.
    std::int64_t generation = -1;
    f.store->backupSnapshot([&](BackupSnapshot taken) { generation = taken.generation; });
    EXPECT_EQ(generation, 0);
}

// The shop fixture with one more member in a device record.
std::string withDeviceMember(const std::string& member) {
    // 12 is the length of "type":"PS5" with its quotes. The first match is replaced by itself, a
    // comma and the new member. If the fixture lost that text, find would give npos and replace
    // would throw, rather than leave the test running on an unaltered backup.
    std::string text = fixture("shop.json");
    return text.replace(text.find(R"("type":"PS5")"), 12, R"("type":"PS5",)" + member);
}

TEST(RestoreData, RefusesWhatARestoreMustNotBringInAndChangesNothing) {
    std::string renamed = fixture("shop.json");
    // Both texts are 12 characters long and just the record's own id member is rewritten. The key
    // it is filed under stays dev-1, which is the mismatch this case needs.
    renamed.replace(renamed.find(R"("id":"dev-1")"), 12, R"("id":"dev-9")");
    // Maps that look typed are stored wrapped, each in two levels: 128 of them make a line too deep.
    std::string wrapped;
    for (int i = 0; i < 128; ++i)
        wrapped += R"({"@t":)";
    // Closes as many maps as the loop opened. With 2 instead of 128 the text would be
    // {"@t":{"@t":1}}. It is valid JSON, so the refusal has to come from the depth after wrapping:
    // 128 maps at two levels each make 256.
    wrapped += "1" + std::string(128, '}');
    // The expected message depends on how far the text gets. A document that cannot be read as a
    // backup gives kBadBackupFile, a readable one with a bad record gives kDamagedBackupRecord,
    // and sound records that do not make up a usable shop give kBackupWithoutOwner or
    // kTwoRunningLegs.
    const struct {
        const char* rule;
        std::string text;
        std::string message;
    } cases[] = {
        {"an employee is no owner", fixture("employee-only.json"), std::string(kBackupWithoutOwner)},
        {"a backup without settings", fixture("no-settings.json"), std::string(kBackupWithoutOwner)},
        {"two open legs on one device", fixture("two-open-legs.json"), std::string(kTwoRunningLegs)},
        {"a record whose id is not its key", renamed, std::string(kDamagedBackupRecord)},
        {"another format", R"({"format":"other","version":1,"items":{}})", std::string(kBadBackupFile)},
        {"another version", R"({"format":"korvanta","version":2,"items":{}})", std::string(kBadBackupFile)},
        {"items that are a list", R"({"format":"korvanta","version":1,"items":[]})", std::string(kBadBackupFile)},
        {"not JSON", "{\"format\":", std::string(kBadBackupFile)},
        {"a record that is not a map", R"({"format":"korvanta","version":1,"items":{"a":5}})",
         std::string(kDamagedBackupRecord)},
        {"a value nested 20,000 deep",
         withDeviceMember(R"("deep":)" + std::string(20'000, '[') + std::string(20'000, ']')),
         std::string(kBadBackupFile)},
        {"a value too deep to be stored once wrapped", withDeviceMember(R"("deep":)" + wrapped),
         std::string(kDamagedBackupRecord)},
    };
    // Each case gets its own store, so a change let through by one refusal cannot become the
    // starting point of the next.
    for (const auto& c : cases) {
        StoreFixture f(seedShop);
        const Stored before = stored(f);
        const Completion done = f.store->restoreData(c.text);
        // Asserted, since the checks below make no sense once a bad backup has been accepted.
        ASSERT_TRUE(done.failed()) << c.rule;
        EXPECT_EQ(done.errorMessage(), c.message) << c.rule;
        EXPECT_TRUE(stored(f) == before) << c.rule;
        // stored() looks at the database alone. This line and the next check the store's memory:
        // the owner is still logged in from the seeded session, and the generation is still 7.
        EXPECT_EQ(text(*f.store->currentUser(), "id"), "owner") << c.rule;
        EXPECT_EQ(integerOr(f.store->syncState(), "generation", 0), 7) << c.rule;
    }
}

// The backup is the one that restores without complaint in the tests below, so the refusal can
// come only from who is logged in.
TEST(RestoreData, OnlyTheOwnerRestoresASetUpShop) {
    StoreFixture f(seedShop);
    f.logIn("manager");
    // Taken after the login, so that whatever the login writes belongs to the state before the
    // restore.
    const Stored before = stored(f);
    const Completion done = f.store->restoreData(fixture("shop.json"));
    EXPECT_EQ(done.errorMessage(), kRestoreOwnerOnly);
    EXPECT_TRUE(stored(f) == before);
}

TEST(RestoreData, ReplacesTheRecordsLogsEverybodyOutAndKeepsASafetyCopy) {
    StoreFixture f(seedShop);
    // Must be read before the restore, which replaces the records it is made from. The safety copy
    // is compared with it further down.
    const std::string former = synchronizationData(*f.store);
    int told = 0;
    f.store->addListener([&] { ++told; });

    ASSERT_TRUE(f.store->restoreData(fixture("shop.json")).succeeded());

    EXPECT_FALSE(f.store->isLoggedIn());
    EXPECT_EQ(f.database->get("auth", "session"), nullptr);
    // At least one call is required, not an exact number, so the restore may notify its listeners
    // in several steps.
    EXPECT_GE(told, 1);
    const auto restored = decodeSnapshotItems(fixture("shop.json"));
    // Equal sizes together with a match for each restored id mean that nothing of the old shop is
    // left among the items.
    ASSERT_EQ(f.store->items()->size(), restored->size());
    restored->forEach([&](const std::string& id, const RecordPtr& record) {
        // A failed ASSERT inside the lambda leaves just that call: it protects the dereference on
        // the next line, and the loop goes on with the next record.
        ASSERT_TRUE(f.store->find(id)) << id;
        EXPECT_EQ(f.store->find(id)->dump(), record->dump());
    });
    EXPECT_EQ(f.store->find("dev-old"), nullptr);

    // Asserted first because the loop below would pass without checking anything if the table were
    // empty.
    ASSERT_EQ(f.database->count("sync_recovery"), 1u);
    f.database->forEach("sync_recovery", [&](const std::string&, const RecordPtr& copy) {
        EXPECT_EQ(copy->at("data"), former);
        EXPECT_EQ(copy->at("at"), "2026-03-05T18:00:00.000Z");
    });
    // The restore counts as one local change: generation goes from 7 to 8 and dirty turns true,
    // while revision keeps its 3.
    EXPECT_EQ(*f.database->get("sync", "state"), (Json{{"dirty", true}, {"generation", 8}, {"revision", 3}}));
    // The sync state held by the store has to agree with the row just read from the database.
    EXPECT_EQ(integerOr(f.store->syncState(), "generation", 0), 8);
    const RecordPtr space = f.database->get("account_spaces", "acct-restored");
    ASSERT_TRUE(space);
    EXPECT_EQ(decodeSnapshotItems(space->at("data").get<std::string>())->size(), restored->size());

    // The restart finds the restored shop and nobody logged in.
    f.reopen();
    EXPECT_FALSE(f.store->isLoggedIn());
    EXPECT_EQ(text(*f.store->settings(), "shop"), "بلاي زون");
}

// Holds the background work back so that three requests queue up while the restore is under way,
// then lets them all run. The order of asking decides the result: the restore first, then a change
// that finds nobody logged in, then a snapshot of the restored records.
TEST(RestoreData, ChangesAskedForDuringARestoreRunAfterItOnTheRestoredRecords) {
    StoreFixture f(seedShop);
    auto work = std::make_unique<test::ManualWork>();
    // The reference is taken before ownership moves to the store, since the unique_ptr is empty
    // after the move and the test still has to run the queued work by hand.
    test::ManualWork& background = *work;
    f.store->setBackgroundWork(std::move(work));
    f.logIn("owner");

    const Completion restore = f.store->restoreData(fixture("shop.json"));
    bool mutatorRan = false;
    const Completion change = f.store->_mutate("devices", "تعديل", [&](WorkingCopy&) { mutatorRan = true; });
    std::optional<BackupSnapshot> snapshot;
    const Completion snapshotTaken = f.store->backupSnapshot([&](BackupSnapshot taken) { snapshot = taken; });
    EXPECT_TRUE(restore.isPending());
    EXPECT_TRUE(change.isPending());
    EXPECT_TRUE(snapshotTaken.isPending());
    EXPECT_TRUE(f.store->find("dev-old")); // the store reads as before until the restore lands
    EXPECT_TRUE(f.store->isLoggedIn());

    // Nothing was finished up to here. This call runs the restore and with it the requests waiting
    // behind it.
    background.runAll();
    ASSERT_TRUE(restore.succeeded()) << restore.errorMessage();
    // The change came after the restore, which logged everybody out.
    EXPECT_EQ(change.errorMessage(), kNoPermission);
    // The permission is checked when the change's turn comes and before its mutator is called, so
    // a refused change does not touch the working copy.
    EXPECT_FALSE(mutatorRan);
    ASSERT_TRUE(snapshotTaken.succeeded());
    EXPECT_EQ(snapshot->items, f.store->items());
    // 7 plus one for the restore. The refused change adds nothing.
    EXPECT_EQ(snapshot->generation, 8);
    EXPECT_FALSE(snapshot->items->find("dev-old"));
}

// The restore is started and left pending while another table is written directly, so the database
// is no longer as it was when the restore began. Both the write and the restore have to survive.
TEST(RestoreData, AWriteThatLandsDuringTheRestoreIsKeptAndTheRestoreStillLands) {
    StoreFixture f(seedShop);
    auto work = std::make_unique<test::ManualWork>();
    test::ManualWork& background = *work;
    f.store->setBackgroundWork(std::move(work));
    f.logIn("owner");

    const Completion restore = f.store->restoreData(fixture("shop.json"));
    // Written outside the queue, as the backup service keeps its state.
    f.database->put("offline_backup", "state", Json{{"keyConfirmed", true}});
    background.runAll();
    ASSERT_TRUE(restore.succeeded()) << restore.errorMessage();
    EXPECT_EQ(text(*f.store->settings(), "shop"), "بلاي زون");
    // Exactly one safety copy, however the restore coped with the write in between.
    EXPECT_EQ(f.database->count("sync_recovery"), 1u);

    // Reopening makes the checks below read what was really stored rather than what the store had
    // in memory.
    f.reopen();
    EXPECT_EQ(text(*f.store->settings(), "shop"), "بلاي زون");
    EXPECT_FALSE(f.store->find("dev-old"));
    EXPECT_EQ(f.database->get("offline_backup", "state")->at("keyConfirmed"), true);
    EXPECT_EQ(f.database->count("sync_recovery"), 1u);
    EXPECT_EQ(integerOr(f.store->syncState(), "generation", 0), 8);
}

// Runs a restore against a full disk, then the same restore once there is room again.
TEST(RestoreData, ARestoreThatCannotBeWrittenChangesNothing) {
    StoreFixture f(seedShop);
    // Shared with the database, so the test can switch the disk between full and not full while
    // the store is open.
    const auto disk = std::make_shared<test::FullDisk>();
    // The shop was seeded on an ordinary disk. Only now is it reopened on the one that can be
    // filled.
    f.reopen({disk});
    f.logIn("owner");
    const Stored before = stored(f);
    const std::string fileBefore = test::readFile(f.databasePath());

    disk->full = true;
    const Completion restore = f.store->restoreData(fixture("shop.json"));
    EXPECT_TRUE(restore.failed());
    EXPECT_TRUE(stored(f) == before);
    // The file is compared byte for byte, so even a partial write that the database would ignore
    // on reading shows up.
    EXPECT_EQ(test::readFile(f.databasePath()), fileBefore);
    EXPECT_TRUE(f.store->find("dev-old"));
    EXPECT_TRUE(f.store->isLoggedIn());

    // The failed attempt must not leave the store stuck: the same backup goes in as soon as
    // writing works.
    disk->full = false;
    EXPECT_TRUE(f.store->restoreData(fixture("shop.json")).succeeded());
    EXPECT_FALSE(f.store->find("dev-old"));
}

// Without a seeded shop there is no owner who could log in, so the owner-only rule must not apply.
// Afterwards the store counts as configured through the restored records alone.
TEST(RestoreData, ANewInstallationRestoresWithNobodyLoggedIn) {
    StoreFixture f;
    ASSERT_TRUE(f.store->restoreData(fixture("shop.json")).succeeded());
    EXPECT_TRUE(f.store->configured());
}

} // namespace
} // namespace korvanta
