// Restoring a backup through the backup service: decryption, the owner check, and what happens
// to the backups afterwards.
#include "backup_service_fixture.h"
#include "core/record.h"
#include "domain/accounts/record_validation.h"
#include "domain/accounts/snapshot.h"
#include "domain/backup/backup_codec.h"
#include "domain/backup/backup_document.h"

#include <QTest>

using namespace korvanta;
using namespace std::chrono_literals;

namespace {

// The tests attach a backup service to a seeded shop, hand it backup text from the test data
// directory and compare the shop before and after. An accepted restore finishes through the event
// loop, so settled() waits for it before the outcome is read. Timers move when a test advances
// them, and settle() has to follow before files or state are looked at. A successful restore ends
// the session and keeps the former data in sync_recovery; a refused one leaves data, session and
// generation as they were.
std::string fixture(const std::string& name) {
    return test::readFile(std::string(KORVANTA_TEST_DATA) + "/backup/" + name);
}

// shop.krbackup was encrypted in advance, so its key is fixed too; a newly made key cannot open
// it.
constexpr char kFixtureKey[] = "q7Y2bF0xWm3Lk9Tz4Rv8Hn1Pc6Ds5Ue0Ag2Ji7Ko3Mw";

// The result of the wait is dropped on purpose: after ten seconds the Completion comes back still
// pending, and the caller's own check decides.
Completion settled(const Completion& done) {
    (void)QTest::qWaitFor([&] { return !done.isPending(); }, 10000);
    return done;
}

} // namespace

class OfflineBackupRestoreTest : public QObject {
    Q_OBJECT

private slots:
    void anEncryptedBackupReplacesTheDataAndIsBackedUpAnew() {
        test::BackupServiceFixture f;
        QVERIFY(f.attach());
        // attach leaves a wake pending. Five seconds later it writes the first backup, which
        // covers the seeded generation 3.
        f.timers.advance(5s);
        QVERIFY(f.settle());
        QCOMPARE(integerOr(f.backup->state(), "localGeneration", 0), std::int64_t{3});

        // Taken before the restore, because afterwards this data exists only as the recovery copy.
        const std::string former = synchronizationData(*f.shop.store);
        // The two blanks before the key must not matter.
        const Completion done = settled(f.backup->restore(fixture("shop.krbackup"), std::string("  ") + kFixtureKey));
        QVERIFY2(done.succeeded(), done.errorMessage().c_str());
        QVERIFY(!f.backup->restoring());
        QVERIFY(!f.shop.store->isLoggedIn());
        QVERIFY(!f.shop.database->get("auth", "session"));
        // The count is checked first: over an empty table the loop below would compare nothing and
        // pass.
        QCOMPARE(f.shop.database->count("sync_recovery"), std::size_t{1});
        f.shop.database->forEach(
            "sync_recovery", [&](const std::string&, const RecordPtr& copy) { QCOMPARE(text(*copy, "data"), former); });
        QCOMPARE(text(*f.shop.store->settings(), "shop"), std::string("بلاي زون"));
        // The old number described the replaced data. Without it nothing counts as backed up, so
        // the next wake has something to write.
        QVERIFY(!f.backup->state().contains("localGeneration"));

        // The restored data go into a new file under this installation's key.
        f.timers.advance(5s);
        QVERIFY(f.settle());
        // The restore counts as one change: 3 + 1 = 4.
        QCOMPARE(integerOr(f.backup->state(), "localGeneration", 0), std::int64_t{4});
        const std::string latest = text(f.backup->state(), "localFile");
        // The new file opens with recoveryKey(), not with the key the restored backup came with.
        QVERIFY(BackupCodec::decrypt(f.backup->folder().read(latest), f.backup->recoveryKey()).find("owner-b") !=
                std::string::npos);
    }

    void aPlainSnapshotNeedsNoKey() {
        test::BackupServiceFixture f;
        QVERIFY(f.attach());
        QVERIFY(settled(f.backup->restore(fixture("shop.json"), "")).succeeded());
        QVERIFY(f.shop.store->find("owner-b"));
    }

    void refusedRestoresChangeNothingAndBackupsGoOn() {
        // The rule is the text printed when a check fails, which tells the cases apart.
        const struct {
            const char* rule;
            std::string backup;
            std::string key;
            std::string message;
        } cases[] = {
            {"a wrong key", fixture("shop.krbackup"), BackupCodec::newKey(), std::string(kCannotOpenBackup)},
            {"an encrypted backup without a key", fixture("shop.krbackup"), "", std::string(kCannotOpenBackup)},
            {"text that is not JSON", "not a backup", "", std::string(kBackupNotJson)},
            {"an employee-only backup", fixture("employee-only.json"), "", std::string(kBackupWithoutOwner)},
            {"a backup without settings", fixture("no-settings.json"), "", std::string(kBackupWithoutOwner)},
            {"two open legs on one device", fixture("two-open-legs.json"), "", std::string(kTwoRunningLegs)},
        };
        for (const auto& c : cases) {
            // A new shop for each case, so that nothing left by one refusal can affect the next.
            test::BackupServiceFixture f;
            QVERIFY(f.attach());
            const std::string before = synchronizationData(*f.shop.store);
            const Completion done = settled(f.backup->restore(c.backup, c.key));
            QVERIFY2(done.failed(), c.rule);
            QCOMPARE(done.errorMessage(), c.message);
            QVERIFY2(!f.backup->restoring(), c.rule);
            QCOMPARE(synchronizationData(*f.shop.store), before);
            QVERIFY2(f.shop.store->isLoggedIn(), c.rule);
            QCOMPARE(f.shop.database->count("sync_recovery"), std::size_t{0});
            // A refused restore does not count as a change.
            QCOMPARE(integerOr(f.shop.store->syncState(), "generation", 0), std::int64_t{3});
            // Backups resume: the wake after the restore still writes the pending backup.
            f.timers.advance(5s);
            QVERIFY(f.settle());
            QCOMPARE(f.files().size(), std::size_t{1});
        }
    }

    void aSecondRestoreWhileOneRunsIsRefused() {
        test::BackupServiceFixture f;
        QVERIFY(f.attach());
        // Not waited for, so that the second call meets a restore still in progress.
        const Completion first = f.backup->restore(fixture("shop.krbackup"), kFixtureKey);
        QVERIFY(f.backup->restoring());
        const Completion second = f.backup->restore(fixture("shop.json"), "");
        // The refusal is there at once, without running the event loop, and the first restore
        // still succeeds after it.
        QCOMPARE(second.errorMessage(), std::string(kRestoreRunning));
        QVERIFY(settled(first).succeeded());
    }

    void onlyTheOwnerRestoresASetUpShop() {
        test::BackupServiceFixture f;
        QVERIFY(f.attach());
        f.shop.logIn("manager");
        QCOMPARE(f.backup->restore(fixture("shop.json"), "").errorMessage(), std::string(kRestoreOwnerOnly));
        // The refusal comes before the service enters its restoring state.
        QVERIFY(!f.backup->restoring());
    }
};

QTEST_GUILESS_MAIN(OfflineBackupRestoreTest)
#include "offline_backup_restore_test.moc"
