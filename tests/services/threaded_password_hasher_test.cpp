/*
 * Checks that password hashing leaves the owner thread free and hands its result back there, both
 * directly and through a ShopStore login. A 5 ms timer on the owner thread serves as the probe:
 * its ticks add up only if events are still processed during the hash. The last test covers the
 * end of the hasher's life, when a result still on its way must not reach its callback.
 */
#include "core/record.h"
#include "domain/accounts/password.h"
#include "domain/shop_store.h"
#include "services/threaded_password_hasher.h"
#include "storage/database.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <optional>

using namespace korvanta;

class ThreadedPasswordHasherTest : public QObject {
    Q_OBJECT

private slots:
    void hashesOffTheOwnerThreadWhileItKeepsServingEvents() {
        ThreadedPasswordHasher hasher;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start();

        std::optional<HashResult> result;
        QThread* deliveredOn = nullptr;
        hasher.hash({{"pw", "salt"}}, [&](HashResult r) {
            deliveredOn = QThread::currentThread();
            result = std::move(r);
        });
        QVERIFY2(!result, "the hash must not be computed inside the call");
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 10000);

        QVERIFY2(ticks >= 2, "the owner thread's timer kept firing while the password was hashed");
        QCOMPARE(deliveredOn, QThread::currentThread());
        QVERIFY(!result->error);
        // A fixed expected value pins the algorithm: if its output changed, hashes already stored
        // with staff records would stop matching.
        QCOMPARE(result->hashes, std::vector<std::string>{"v/EvrBoqi8Q7r0692ASmjg3rh0cjuRD0b5jhD/CKk9o="});
    }

    void aStoreLoginSettlesLaterOnTheOwnerThread() {
        QTemporaryDir dir;
        const auto database = storage::Database::open(dir.filePath("korvanta.db").toStdString());
        // Written straight to the database before the store loads, so login finds the account
        // among the loaded records.
        database->put("entities", "k",
                      Json{{"id", "k"},
                           {"kind", "staff"},
                           {"username", "karim"},
                           {"role", "Employee"},
                           {"salt", "s"},
                           {"hash", hashPassword("2468", "s")}});
        ShopStore store(*database, SystemClock::instance());
        store.setPasswordHasher(std::make_unique<ThreadedPasswordHasher>());
        store.load();

        int ticks = 0;
        QTimer timer;
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        timer.start();

        // The name differs in case from the stored "karim" and the password is typed in
        // Arabic-Indic digits for 2468, so success shows that login normalizes both.
        const Completion done = store.login("KARIM", "٢٤٦٨");
        QVERIFY(done.isPending());
        QVERIFY(!store.isLoggedIn());
        QTRY_VERIFY_WITH_TIMEOUT(!done.isPending(), 10000);
        QVERIFY2(done.succeeded(), done.errorMessage().c_str());
        QCOMPARE(text(*store.currentUser(), "id"), std::string("k"));
        QVERIFY(ticks >= 2);
    }

    void destroyingTheHasherDropsResultsNotYetDelivered() {
        std::atomic<bool> started = false;
        bool called = false;
        {
            ThreadedPasswordHasher hasher([&](const std::string& password, const std::string& salt) {
                started = true;
                return derivePasswordHash(password, salt, 2);
            });
            hasher.hash({{"pw", "salt"}}, [&](HashResult) { called = true; });
            QElapsedTimer clock;
            clock.start();
            // Yields without processing events, so a finished result cannot be delivered before
            // the hasher is destroyed. The 10-second cap keeps a worker that never starts from
            // hanging the test; the check on started then fails.
            while (!started && clock.elapsed() < 10000)
                QThread::yieldCurrentThread();
        }
        // Gives a result left in the event queue its chance to arrive. Without this, the check
        // that the callback never ran would prove nothing.
        QCoreApplication::processEvents();
        QVERIFY(started);
        QVERIFY(!called);
    }
};

QTEST_GUILESS_MAIN(ThreadedPasswordHasherTest)
#include "threaded_password_hasher_test.moc"
