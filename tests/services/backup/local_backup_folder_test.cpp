// The local backup folder: whole files only, the ten newest kept, nothing else touched.
#include "core/format_error.h"
#include "services/backup/local_backup_folder.h"
#include "support/temp_dir.h"

#include <QTest>

using namespace korvanta;

class LocalBackupFolderTest : public QObject {
    Q_OBJECT

private slots:
    void theEleventhBackupEvictsTheOldestAndLeavesStrayFilesAlone() {
        test::TempDir dir;
        const LocalBackupFolder folder(QString::fromStdString(dir.path().string()));
        const auto backups = dir.path() / "backups";
        std::filesystem::create_directories(backups);
        test::writeFile(backups / "notes.txt", "stray");
        test::writeFile(backups / "kr-1772733600000-1.krbackup.tmp", "interrupted");
        test::writeFile(backups / "copy.krbackup", "the owner's own copy");

        for (int i = 0; i < 11; ++i)
            folder.write(LocalBackupFolder::backupName(1772733600000 + i * 1000, i), "envelope " + std::to_string(i));

        const std::vector<std::string> names = folder.names();
        QCOMPARE(names.size(), std::size_t{10});
        QCOMPARE(names.front(), LocalBackupFolder::backupName(1772733610000, 10));
        QCOMPARE(names.back(), LocalBackupFolder::backupName(1772733601000, 1));
        QVERIFY(!std::filesystem::exists(backups / LocalBackupFolder::backupName(1772733600000, 0)));
        QCOMPARE(test::readFile(backups / "notes.txt"), std::string("stray"));
        QCOMPARE(test::readFile(backups / "copy.krbackup"), std::string("the owner's own copy"));
        QVERIFY(std::filesystem::exists(backups / "kr-1772733600000-1.krbackup.tmp"));
        QCOMPARE(folder.read(names.front()), std::string("envelope 10"));
    }

    void namesOutsideThePatternAreRefused() {
        test::TempDir dir;
        const LocalBackupFolder folder(QString::fromStdString(dir.path().string()));
        folder.write("kr-1-1.krbackup", "x");
        for (const char* name : {"../kr-1-1.krbackup", "backups/kr-1-1.krbackup", "kr-1-1.krbackup.tmp", "kr-.krbackup",
                                 "kr-1-1.krbackupx", "KR-1-1.krbackup"}) {
            QVERIFY_THROWS_EXCEPTION(FormatError, folder.read(name));
            QVERIFY_THROWS_EXCEPTION(FormatError, folder.write(name, "y"));
        }
        QCOMPARE(folder.names(), std::vector<std::string>{"kr-1-1.krbackup"});
    }
};

QTEST_GUILESS_MAIN(LocalBackupFolderTest)
#include "local_backup_folder_test.moc"
