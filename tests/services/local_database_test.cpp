/*
 * Checks how the data directory is chosen and how the database is opened inside it. A table of
 * command lines and environment values goes through resolveDataDirectory, where the argument wins
 * over the environment, and the per-user directory is used when both are absent. openLocalDatabase
 * then runs on temporary directories, once with a path it has to create and once with a path that
 * a regular file blocks.
 */
#include "services/local_database.h"
#include "storage/storage_error.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace korvanta;

class LocalDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void dataDirectoryPrecedence_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("argument beats environment")
            << QStringList{"korvanta", "--data-dir", "/srv/shop-a"} << "/srv/shop-b"
            << "/srv/shop-a";
        // The trailing slash is part of the case: "/srv/shop-a/" has to come back as
        // "/srv/shop-a".
        QTest::newRow("argument with equals sign")
            << QStringList{"korvanta", "--data-dir=/srv/shop-a/"} << QString() << "/srv/shop-a";
        QTest::newRow("environment when no argument") << QStringList{"korvanta"} << "/srv/shop-b"
                                                      << "/srv/shop-b";
    }

    void dataDirectoryPrecedence() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, expected);
        QCOMPARE(resolveDataDirectory(arguments, environment), expected);
    }

    void defaultsToThePerUserApplicationDataDirectory() {
        // The application name is part of the AppDataLocation path, so it is set before either
        // side of the comparison is computed.
        QCoreApplication::setApplicationName("korvanta");
        QCOMPARE(resolveDataDirectory({"korvanta"}, QString()),
                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    }

    void opensTheDatabaseFileCreatingItsDirectory() {
        QTemporaryDir dir;
        // Neither "nested" nor "shop" exists yet, so both levels have to be created.
        const QString dataDirectory = dir.filePath("nested/shop");
        const auto database = openLocalDatabase(dataDirectory);
        QVERIFY(QFile::exists(dataDirectory + "/korvanta.db"));
        QCOMPARE(QString::fromStdString(database->path().string()), dataDirectory + "/korvanta.db");
    }

    void refusesADirectoryThatCannotBeCreated() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The path asks for a directory below a regular file. That fails whatever the user's
        // permissions are, so the case holds for root too.
        QVERIFY_THROWS_EXCEPTION(storage::StorageError, openLocalDatabase(dir.filePath("file/shop")));
    }
};

QTEST_GUILESS_MAIN(LocalDatabaseTest)
#include "local_database_test.moc"
