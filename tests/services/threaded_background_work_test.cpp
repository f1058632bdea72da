/*
 * Checks that work handed to ThreadedBackgroundWork runs on another thread and that its results
 * return through the owner thread's event loop, first on its own and then beneath a ShopStore
 * restore. Both tests first assert that nothing has been delivered yet, and only then let events
 * run with the QTRY macros. That order matters, since the early checks hold only while the owner
 * thread has not returned to its event loop.
 */
#include "core/record.h"
#include "domain/accounts/snapshot.h"
#include "domain/shop_store.h"
#include "services/threaded_background_work.h"
#include "storage/database.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace korvanta;

namespace {

Json staff(const std::string& id, const std::string& role) {
    return Json{{"id", id}, {"kind", "staff"}, {"name", id}, {"role", role}};
}

// A backup of another shop: its settings and its owner.
std::string otherShop() {
    RecordMap items;
    items.append("settings", std::make_shared<const Json>(Json{{"id", "settings"}, {"kind", "settings"}}));
    items.append("boss", std::make_shared<const Json>(staff("boss", "Owner")));
    return encodeSnapshot(items, SystemClock::instance().now());
}

} // namespace

class ThreadedBackgroundWorkTest : public QObject {
    Q_OBJECT

private slots:
    void runsWorkOffTheOwnerThreadAndDeliversDoneOnItInOrder() {
        ThreadedBackgroundWork work;
        std::vector<int> order;
        // Atomic because the worker writes it while the test thread may read it. The variables set
        // by the done callbacks need no such protection, as delivery happens on the test's own
        // thread.
        std::atomic<QThread*> workedOn = nullptr;
        QThread* deliveredOn = nullptr;
        work.run([&] { workedOn = QThread::currentThread(); },
                 [&] {
                     deliveredOn = QThread::currentThread();
                     order.push_back(1);
                 });
        work.run([] {}, [&] { order.push_back(2); });
        // Holds even if the worker has already finished, because delivery needs the event loop and
        // no events have been processed yet.
        QVERIFY(order.empty());
        QTRY_COMPARE(order, (std::vector<int>{1, 2}));
        QVERIFY(workedOn.load() != QThread::currentThread());
        QCOMPARE(deliveredOn, QThread::currentThread());
    }

    void aRestoreLandsLaterOnTheOwnerThreadAndAChangeAskedForMeanwhileRunsAfterIt() {
        QTemporaryDir dir;
        const auto database = storage::Database::open(dir.filePath("korvanta.db").toStdString());
        database->transaction([](storage::Transaction& t) {
            t.put("entities", "owner", staff("owner", "Owner"));
            t.put("entities", "d1", Json{{"id", "d1"}, {"kind", "device"}, {"name", "PS5"}, {"rate", 100}});
        });
        ShopStore store(*database, SystemClock::instance());
        store.setBackgroundWork(std::make_unique<ThreadedBackgroundWork>());
        store.load();
        // The owner logs in first, since the restore is asked for on behalf of the current user.
        store.enterSession(store.find("owner"));

        const Completion restore = store.restoreData(otherShop());
        const Completion change = store._mutate("devices", "تعديل", [](WorkingCopy&) {});
        QVERIFY(restore.isPending());
        QVERIFY(change.isPending());
        // Waiting for the change alone is enough: it runs after the restore, so both have settled
        // by then.
        QTRY_VERIFY_WITH_TIMEOUT(!change.isPending(), 10000);
        QVERIFY2(restore.succeeded(), restore.errorMessage().c_str());
        QCOMPARE(change.errorMessage(), std::string(kNoPermission)); // it ran after the restore logged everybody out
        // The backup replaces the records instead of merging with them: its owner is present and
        // the old device is gone.
        QVERIFY(store.find("boss"));
        QVERIFY(!store.find("d1"));
    }
};

QTEST_GUILESS_MAIN(ThreadedBackgroundWorkTest)
#include "threaded_background_work_test.moc"
