// One program per shop: a second start raises the first window and leaves the shop alone, and a
// writing tool is refused while the program has the shop, even once the program was killed and
// started again, but works while it does not.
#include "app/single_instance.h"
#include "storage/database.h"
#include "storage/shop_lock.h"
#include "support/qt_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace korvanta;

namespace {

// Every file of the directory with its bytes.
QMap<QString, QByteArray> filesOf(const QString& directory) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(directory).entryList(QDir::Files | QDir::Hidden))
        files[name] = test::readBytes(QDir(directory).filePath(name));
    return files;
}

// The program or the tool, with a home of their own and no session bus, so that they write no
// settings of the user and give up on the secret store and notifications at once.
struct Command {
    explicit Command(const QString& home) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
        environment.remove(QStringLiteral("KORVANTA_DATA_DIR"));
        process.setProcessEnvironment(environment);
    }
    QProcess process;
};

struct ToolResult {
    int code;
    QByteArray err;
};

ToolResult runTool(const QString& home, const QStringList& arguments) {
    Command tool(home);
    tool.process.start(QStringLiteral(KORVANTA_TOOL), arguments);
    tool.process.waitForFinished(30000);
    return {tool.process.exitCode(), tool.process.readAllStandardError()};
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void everySpellingOfOneDirectoryHasOneProgram() {
        QTemporaryDir dir, other;
        const SingleInstance first(dir.path());
        QVERIFY(first.isFirst());
        QVERIFY(QFile::link(dir.path(), other.filePath(QStringLiteral("link"))));
        QDir().mkpath(dir.filePath(QStringLiteral("sub")));
        for (const QString& spelling : {dir.path() + QStringLiteral("/"), dir.filePath(QStringLiteral("sub/..")),
                                        other.filePath(QStringLiteral("link"))}) {
            const SingleInstance later(spelling);
            QVERIFY2(!later.isFirst(), qPrintable(spelling));
        }
        QVERIFY(SingleInstance(other.path()).isFirst());
    }

    void aSecondStartRaisesTheFirstWindowAndLeavesTheShopAlone() {
        QTemporaryDir dir, home;
        const QString file = dir.filePath(QStringLiteral("korvanta.db"));
        // The first program: its instance, its window (minimised, as closing leaves it) and its shop.
        SingleInstance first(dir.path());
        const auto shop = storage::Database::open(file.toStdString());
        shop->put("entities", "d1", Json{{"id", "d1"}, {"kind", "device"}});
        QWidget window;
        window.showMinimized();
        first.raiseOnRequest(&window);
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        const auto before = filesOf(dir.path());

        Command second(home.path());
        second.process.start(QStringLiteral(KORVANTA_PROGRAM), {QStringLiteral("--data-dir"), dir.path()});
        // Had it opened the shop, it would have met the lock and stayed on its error screen.
        QTRY_COMPARE_WITH_TIMEOUT(second.process.state(), QProcess::NotRunning, 30000);
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        QTRY_COMPARE(raised.count(), 1);
        QVERIFY(!window.isMinimized());
        QCOMPARE(filesOf(dir.path()), before);
    }

    void aWritingToolIsRefusedWhileTheProgramRunsAndWorksOnceItWasKilled() {
        QTemporaryDir dir, home;
        const QString file = dir.filePath(QStringLiteral("korvanta.db"));
        const QStringList compact = {QStringLiteral("db"), QStringLiteral("compact"), file};

        Command program(home.path());
        program.process.start(QStringLiteral(KORVANTA_PROGRAM), {QStringLiteral("--data-dir"), dir.path()});
        // The new shop's file appears only once the program holds the lock.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 30000);

        const QByteArray bytes = test::readBytes(file);
        const ToolResult refused = runTool(home.path(), compact);
        QCOMPARE(refused.code, 2);
        QCOMPARE(refused.err, QByteArray(storage::kShopInUse.data(), qsizetype(storage::kShopInUse.size())) + "\n");
        QCOMPARE(test::readBytes(file), bytes);
        // Reading needs no lock.
        QCOMPARE(runTool(home.path(), {QStringLiteral("db"), QStringLiteral("check"), file}).code, 0);

        // Killed, the program can release nothing itself: the system does.
        program.process.kill();
        QVERIFY(program.process.waitForFinished(10000));
        const ToolResult compacted = runTool(home.path(), compact);
        QVERIFY2(compacted.code == 0, compacted.err.constData());
    }
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
