// The local backup folder: whole files only, the ten newest kept, nothing else touched.
#include "core/format_error.h"
#include "services/backup/local_backup_folder.h"
#include "support/temp_dir.h"

#include <QTest>

#include <algorithm>

using namespace korvanta;

namespace {

// Each test writes backups into a fresh temporary directory and passes the current time with every
// write, so no real clock takes part. A name joins a time in milliseconds and a second number, and
// names() is then compared with the files that should have survived. No cleanup is called
// separately: the limit of ten has to hold as a result of the writes themselves. The order of
// writes matters, because what is evicted depends on the time passed and on the files already
// there.
TimePoint at(std::int64_t milliseconds) {
    return TimePoint(std::chrono::milliseconds(milliseconds));
}

constexpr std::int64_t kNow = 1772733600000;
// The product is worked out in int and fits: 86,400,000, the same unit as kNow.
constexpr std::int64_t kDay = 24 * 3600 * 1000;

} // namespace

class LocalBackupFolderTest : public QObject {
    Q_OBJECT

private slots:
    void theEleventhBackupEvictsTheOldestAndLeavesStrayFilesAlone() {
        test::TempDir dir;
        const LocalBackupFolder folder(QString::fromStdString(dir.path().string()));
        const auto backups = dir.path() / "backups";
        // The directory is made by hand because the stray files must be there before the first
        // write.
        std::filesystem::create_directories(backups);
        test::writeFile(backups / "notes.txt", "stray");
        test::writeFile(backups / "kr-1772733600000-1.krbackup.tmp", "interrupted");
        test::writeFile(backups / "copy.krbackup", "the owner's own copy");

        // The date in the name and the time passed move together, so no file is ahead of its own
        // write. The dates run from 1772733600000 to 1772733610000, and the eleventh write has to
        // push out i = 0.
        for (int i = 0; i < 11; ++i)
            folder.write(LocalBackupFolder::backupName(1772733600000 + i * 1000, i), "envelope " + std::to_string(i),
                         at(1772733600000 + i * 1000));

        const std::vector<std::string> names = folder.names();
        QCOMPARE(names.size(), std::size_t{10});
        // The list comes newest first: i = 10 in front, i = 1 at the back.
        QCOMPARE(names.front(), LocalBackupFolder::backupName(1772733610000, 10));
        QCOMPARE(names.back(), LocalBackupFolder::backupName(1772733601000, 1));
        QVERIFY(!std::filesystem::exists(backups / LocalBackupFolder::backupName(1772733600000, 0)));
        QCOMPARE(test::readFile(backups / "notes.txt"), std::string("stray"));
        QCOMPARE(test::readFile(backups / "copy.krbackup"), std::string("the owner's own copy"));
        QVERIFY(std::filesystem::exists(backups / "kr-1772733600000-1.krbackup.tmp"));
        QCOMPARE(folder.read(names.front()), std::string("envelope 10"));
    }

    void backupsDatedInTheFutureGoFirstAndTheNewBackupStays() {
        // The clock once ran a day ahead and left ten backups dated tomorrow.
        test::TempDir dir;
        const LocalBackupFolder folder(QString::fromStdString(dir.path().string()));
        for (int i = 0; i < 10; ++i)
            folder.write(LocalBackupFolder::backupName(kNow + kDay + i, i), "ahead", at(kNow + kDay + i));

        const std::string first = LocalBackupFolder::backupName(kNow, 20);
        // By date alone the new file would rank last of eleven and be deleted at once.
        folder.write(first, "today", at(kNow));
        std::vector<std::string> names = folder.names();
        QCOMPARE(names.size(), std::size_t{10});
        QVERIFY(std::find(names.begin(), names.end(), first) != names.end());
        // The oldest of the future-dated ones made room.
        QVERIFY(std::find(names.begin(), names.end(), LocalBackupFolder::backupName(kNow + kDay, 0)) == names.end());

        // A backup a minute ahead (a clock set slightly fast since) is still ranked by its date.
        const std::string slightlyAhead = LocalBackupFolder::backupName(kNow + 60'000, 21);
        folder.write(slightlyAhead, "today", at(kNow + 1000));
        // Eight more writes, with the two above, make ten backups of today, which leaves no room
        // for the future-dated ones.
        for (int i = 2; i <= 9; ++i)
            folder.write(LocalBackupFolder::backupName(kNow + i * 1000, 20 + i), "today", at(kNow + i * 1000));
        names = folder.names();
        QCOMPARE(names.size(), std::size_t{10});
        // Comparing names as text compares their dates here, since the millisecond numbers all
        // have 13 digits.
        for (const std::string& name : names)
            QVERIFY2(name < LocalBackupFolder::backupName(kNow + kDay, 0), name.c_str());
        QVERIFY(std::find(names.begin(), names.end(), first) != names.end());
        QVERIFY(std::find(names.begin(), names.end(), slightlyAhead) != names.end());
    }

    void namesOutsideThePatternAreRefused() {
        test::TempDir dir;
        const LocalBackupFolder folder(QString::fromStdString(dir.path().string()));
        folder.write("kr-1-1.krbackup", "x", at(1));
        for (const char* name : {"../kr-1-1.krbackup", "backups/kr-1-1.krbackup", "kr-1-1.krbackup.tmp", "kr-.krbackup",
                                 "kr-1-1.krbackupx", "KR-1-1.krbackup"}) {
            QVERIFY_THROWS_EXCEPTION(FormatError, folder.read(name));
            QVERIFY_THROWS_EXCEPTION(FormatError, folder.write(name, "y", at(1)));
        }
        QCOMPARE(folder.names(), std::vector<std::string>{"kr-1-1.krbackup"});
    }
};

// The tests need no display.
QTEST_GUILESS_MAIN(LocalBackupFolderTest)
#include "local_backup_folder_test.moc"
