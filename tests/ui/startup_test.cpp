#include "app/startup.h"
#include "support/fake_clock.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace korvanta;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void aFreshDataDirectoryOpensReady() {
        QTemporaryDir dir;
        test::FakeClock clock;
        Application app;
        const auto window = startUp(dir.path(), clock, app);
        QVERIFY(window->findChild<QLabel*>("readyText"));
        QVERIFY(!window->findChild<QLabel*>("fatalText"));
        QVERIFY(app.store);
        QVERIFY(!app.store->isLoggedIn());
    }

    void anUnreadableDatabaseShowsOnlyTheFatalTextAndIsNotTouched() {
        QTemporaryDir dir;
        const QByteArray damaged = "this is not a database\n{\"key\":\"a\",\"store\":\"entities\",\"value\":{}}\n";
        writeAll(dir.filePath("korvanta.db"), damaged);
        test::FakeClock clock;
        Application app;
        const auto window = startUp(dir.path(), clock, app);

        const auto* fatal = window->findChild<QLabel*>("fatalText");
        QVERIFY(fatal);
        QVERIFY(!window->findChild<QLabel*>("readyText"));
        const QStringList lines = fatal->text().split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("تعذر فتح البيانات المحلية. أعد تشغيل التطبيق دون حذف بياناته."));
        QVERIFY2(lines[1].contains("readable header"), qPrintable(lines[1]));
        QCOMPARE(window->layoutDirection(), Qt::RightToLeft);
        QVERIFY(!app.store);
        QCOMPARE(readAll(dir.filePath("korvanta.db")), damaged);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
