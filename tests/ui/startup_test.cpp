/*
 * Starts the whole program against a temporary data directory and checks which window comes back:
 * the shell on its login screen, or a bare window with the fatal text. The shop is either loaded
 * first on a background thread and handed to startUp(), or startUp() is given the directory. In
 * both cases it fills in the Application that the test passes, which is then inspected for the
 * store, the backup service and the device id. The backup finishes its work after startUp()
 * returns, so its results are waited for.
 */
#include "app/startup.h"
#include "support/fake_clock.h"
#include "support/gui_test_main.h"
#include "support/manual_timers.h"
#include "support/memory_secret_store.h"
#include "support/qt_files.h"
#include "ui/shell/shop_app.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace korvanta;

namespace {

// An application whose backup service keeps its key in memory and runs on hand-moved timers,
// so no test reaches the machine's secret store.
struct TestApplication {
    // The store is moved into the application, so its address is taken first. The timers are built
    // on the caller's clock, which each test therefore declares before this object so that it
    // outlives it.
    explicit TestApplication(test::FakeClock& clock) {
        auto memory = std::make_unique<test::MemorySecretStore>();
        secrets = memory.get();
        app.secrets = std::move(memory);
        app.timers = std::make_unique<test::ManualTimerSource>(clock);
        app.withoutSystemAlerts = true;
    }
    Application app;
    // Not owned: it points into app.secrets and is valid as long as the application keeps that
    // store.
    test::MemorySecretStore* secrets;
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void aFreshDataDirectoryOpensTheShellOnTheLoginScreen() {
        QTemporaryDir dir;
        test::FakeClock clock;
        TestApplication test(clock);
        Application& app = test.app;
        // As the program starts: the shop read on a thread of its own.
        const auto window = startUp(loadShopInBackground(dir.path(), clock).get(), clock, app, dir.path());
        auto* shell = qobject_cast<ui::ShopApp*>(window.get());
        QVERIFY(shell);
        QVERIFY(!window->findChild<QLabel*>("fatalText"));
        QVERIFY(shell->isShowingLogin());
        QCOMPARE(window->windowTitle(), QStringLiteral("Korvanta | إدارة صالة اللعب"));
        QVERIFY(app.store);
        QVERIFY(!app.store->isLoggedIn());
        QVERIFY(app.accounts);
        QVERIFY(app.backup);
        QTRY_VERIFY(!app.backup->recoveryKey().empty());
        QVERIFY(app.backup->lastError().empty());
        // The key was saved once, under the entry name the service uses.
        QCOMPARE(test.secrets->entries.count(OfflineBackup::kKeyEntry), 1u);
    }

    void aBackupServiceThatCannotAttachLeavesItsSentenceAndTheLoginScreen() {
        QTemporaryDir dir;
        test::FakeClock clock;
        TestApplication test(clock);
        // Must be set before startUp(), which is where the backup service is set up.
        test.secrets->unavailable = true;
        const auto window = startUp(dir.path(), clock, test.app);
        auto* shell = qobject_cast<ui::ShopApp*>(window.get());
        QVERIFY(shell);
        QVERIFY(shell->isShowingLogin());
        QVERIFY(test.app.backup);
        QTRY_COMPARE(QString::fromStdString(test.app.backup->lastError()), QString::fromUtf8(kBackupAttachFailed));
        QVERIFY(test.app.backup->recoveryKey().empty());
    }

    // The inner block destroys the first window and application before the second start uses the
    // same directory. The id must therefore come from what was saved there, and moving the clock
    // on by thirty hours must not change it.
    void theInstallationKeepsOneDeviceIdAcrossStarts() {
        QTemporaryDir dir;
        test::FakeClock clock;
        QString first;
        {
            TestApplication test(clock);
            const auto window = startUp(dir.path(), clock, test.app);
            first = test.app.deviceId;
        }
        QVERIFY(!first.isEmpty());
        clock.advance(std::chrono::hours(30));
        TestApplication again(clock);
        const auto window = startUp(dir.path(), clock, again.app);
        QCOMPARE(again.app.deviceId, first);
    }

    void anUnreadableDatabaseShowsOnlyTheFatalTextAndIsNotTouched() {
        QTemporaryDir dir;
        const QByteArray damaged = "this is not a database\n{\"key\":\"a\",\"store\":\"entities\",\"value\":{}}\n";
        QVERIFY(test::writeBytes(dir.filePath("korvanta.db"), damaged));
        test::FakeClock clock;
        Application app;
        const auto window = startUp(loadShopInBackground(dir.path(), clock).get(), clock, app, dir.path());

        const auto* fatal = window->findChild<QLabel*>("fatalText");
        QVERIFY(fatal);
        QVERIFY(!qobject_cast<ui::ShopApp*>(window.get()));
        QVERIFY(!window->findChild<QWidget*>("loginScreen"));
        const QStringList lines = fatal->text().split('\n');
        // The first line is the fixed sentence for the user, the second the reason that opening
        // failed.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("تعذر فتح البيانات المحلية. أعد تشغيل التطبيق دون حذف بياناته."));
        QVERIFY2(lines[1].contains("readable header"), qPrintable(lines[1]));
        QCOMPARE(window->layoutDirection(), Qt::RightToLeft);
        QVERIFY(!app.store);
        // Compared byte for byte: a failed start must not repair, replace or recreate the file.
        QCOMPARE(test::readBytes(dir.filePath("korvanta.db")), damaged);
    }
};

KORVANTA_GUI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
