// When the backup service writes backups, and what it keeps about them.
#include "backup_service_fixture.h"
#include "core/record.h"
#include "domain/backup/backup_codec.h"

#include <QTest>

#include <optional>
#include <utility>

using namespace korvanta;
using namespace std::chrono_literals;

// The tests move the clock by hand: they change the shop, advance the timers, let settle() wait
// until the service is idle, and then read the files and the state. The first change opens a
// window of five seconds, which later changes join without extending it. The state names the last
// file and the generation it covers, and an idle shop leaves both alone. The recovery key is found
// or made in the secret store during attach, so a failed attach means no backups.
class OfflineBackupSchedulerTest : public QObject {
    Q_OBJECT

private slots:
    void aBurstOfChangesGivesOneFileFiveSecondsAfterItsFirstChange() {
        test::BackupServiceFixture f;
        QVERIFY(f.attach());
        f.timers.advance(5s); // the wake of attach backs up what is there
        QVERIFY(f.settle());
        QCOMPARE(f.files().size(), std::size_t{1});

        f.timers.advance(60s);
        const TimePoint firstChange = f.shop.clock.now();
        // Twenty changes 150 ms apart take 3 seconds and raise the generation from 3 to 23.
        for (int i = 0; i < 20; ++i) {
            QVERIFY(f.changeNotes("تغيير " + std::to_string(i)).succeeded());
            f.timers.advance(150ms);
        }
        // Settling comes before the count, since a pass still at work could add a file after it.
        QVERIFY(f.settle());
        QCOMPARE(f.files().size(), std::size_t{1}); // 3 seconds in: nothing yet

        // Advances the 2 seconds that remain. The last change came at 2.85 seconds, so a window
        // restarted by each change would end at 7.85 and there would be no file yet.
        f.timers.advance(firstChange + 5s - f.shop.clock.now());
        QVERIFY(f.settle());
        // File names carry whole milliseconds, so anything finer in the clock is cut off.
        const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(firstChange + 5s).time_since_epoch();
        const std::string expected = LocalBackupFolder::backupName(milliseconds.count(), 23);
        QCOMPARE(f.files().size(), std::size_t{2});
        QCOMPARE(f.files().back(), expected);
        QCOMPARE(text(f.backup->state(), "localFile"), expected);
        QCOMPARE(integerOr(f.backup->state(), "localGeneration", 0), std::int64_t{23});
        QVERIFY(f.backup->lastError().empty());

        // The file opens with the recovery key and holds the last change of the burst.
        const std::string envelope = f.backup->folder().read(expected);
        // The key is taken from the secret store, which proves that the stored key, and not just
        // the one in memory, opens the file.
        const std::string snapshot = BackupCodec::decrypt(envelope, f.secrets.entries.at(OfflineBackup::kKeyEntry));
        QVERIFY(snapshot.find("تغيير 19") != std::string::npos);
        // The record in the database must match the state in memory, or a restart would go on from
        // something else.
        QVERIFY(*f.shop.database->get("offline_backup", "state") == f.backup->state());
    }

    void anIdleShopWritesNothingOnThePeriodicPass() {
        test::BackupServiceFixture f;
        QVERIFY(f.attach());
        f.timers.advance(5s);
        QVERIFY(f.settle());
        const Json before = f.backup->state();
        f.timers.advance(125s);
        QVERIFY(f.settle());
        QCOMPARE(f.files().size(), std::size_t{1});
        // Comparing the whole state also catches a pass that writes no file but still touches a
        // time or a generation.
        QVERIFY(f.backup->state() == before);
    }

    void withoutASecretStoreAttachingFailsAndNothingIsBackedUp() {
        test::BackupServiceFixture f;
        // Set before attach, which is where the key is looked up or made.
        f.secrets.unavailable = true;
        QVERIFY(!f.attach());
        QVERIFY(f.backup->recoveryKey().empty());
        // The shop itself keeps working without backups.
        QVERIFY(f.changeNotes("بعد الفشل").succeeded());
        f.timers.advance(200s);
        // With nothing attached, flush succeeds and does not report an error.
        QVERIFY(f.backup->flush().succeeded());
        QVERIFY(f.files().empty());
        QVERIFY(!f.shop.database->get("offline_backup", "state"));
    }

    void anExportIsTheShopEncryptedWithTheRecoveryKeyAndNeedsTheBackupRight() {
        test::BackupServiceFixture f;
        QVERIFY(f.attach());
        const auto exportNow = [&] {
            // Stays empty until the callback has run, which an empty envelope alone could not
            // show.
            std::optional<std::pair<std::string, std::string>> result; // envelope, refusal
            f.backup->exportEncrypted([&](std::string envelope, std::exception_ptr error) {
                std::string refusal;
                if (error) {
                    // An exception_ptr gives up its message only when it is rethrown and caught.
                    try {
                        std::rethrow_exception(error);
                    } catch (const std::exception& e) {
                        refusal = e.what();
                    }
                }
                result.emplace(std::move(envelope), std::move(refusal));
            });
            // QVERIFY returns without a value, which a lambda with a result does not allow, so it
            // sits in a lambda of its own. After a timeout the empty pair is returned.
            [&] { QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 10000)); }();
            return result.value_or(std::pair<std::string, std::string>{});
        };

        const auto [envelope, refusal] = exportNow();
        QCOMPARE(refusal, std::string());
        const std::string snapshot = BackupCodec::decrypt(envelope, f.backup->recoveryKey());
        QVERIFY(snapshot.find("بلاي زون") != std::string::npos);
        // The quotes make this match the whole id and not the start of a longer one.
        QVERIFY(snapshot.find("\"dev-1\"") != std::string::npos);

        f.shop.logIn("manager");
        const auto [none, managerRefusal] = exportNow();
        QVERIFY(none.empty());
        QCOMPARE(managerRefusal, std::string(kNoBackupPermission));
    }

    void aLostKeyIsReplacedAndEverythingIsBackedUpAnew() {
        test::BackupServiceFixture f;
        // The record says that generation 3, the seeded one, is already backed up, while the
        // secret store holds no key. Left as it is, it would make the next wake skip the shop.
        f.shop.database->put("offline_backup", "state",
                             Json{{"keyConfirmed", true},
                                  {"localGeneration", 3},
                                  {"cloudGeneration", 3},
                                  {"email", "owner@example.com"},
                                  {"lastLocal", "2026-03-05T17:00:00.000000"}});
        QVERIFY(f.attach());
        const std::string key = f.secrets.entries.at(OfflineBackup::kKeyEntry);
        QCOMPARE(key, f.backup->recoveryKey());
        QCOMPARE(BackupCodec::keyBytes(key).size(), std::size_t{32});
        // Only the time of the last backup is kept. The generations go, so generation 3 counts as
        // not backed up and the wake below writes it.
        QVERIFY(*f.shop.database->get("offline_backup", "state") ==
                (Json{{"lastLocal", "2026-03-05T17:00:00.000000"}}));
        QVERIFY(!f.backup->keyConfirmed());
        f.timers.advance(5s);
        QVERIFY(f.settle());
        QCOMPARE(f.files().size(), std::size_t{1});

        // The next start finds the stored key and keeps it.
        f.makeService();
        QVERIFY(f.attach());
        QCOMPARE(f.backup->recoveryKey(), key);
    }
};

QTEST_GUILESS_MAIN(OfflineBackupSchedulerTest)
#include "offline_backup_scheduler_test.moc"
