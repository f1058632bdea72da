/*
 * Runs the desktop notification facility against a fake daemon on the session bus, with time
 * driven by a fake clock and manual timers. Tests hand notifications to show or schedule, then
 * spin the Qt event loop until the daemon's slots have recorded the calls, because delivery is
 * asynchronous. A FakeDaemon must exist before a delivery can succeed, and destroying it gives the
 * bus name back, so each test decides whether and when a daemon is present.
 */
#include "domain/alerts/alert_schedule.h"
#include "services/alerts/freedesktop_notifications.h"
#include "services/alerts/session_alerts_startup.h"
#include "support/fake_clock.h"
#include "support/manual_timers.h"
#include "support/store_fixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>
#include <QVariantMap>

using namespace korvanta;
using namespace korvanta::test;

namespace {

TimePoint at(const std::string& time) {
    return date("2026-03-05T" + time + "Z");
}

// A stand-in for the desktop's notification daemon, on its own connection to the private session
// bus so that every call really crosses the bus. It hands out ids from 41 on.
class FakeDaemon : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One Notify call as it arrived. The replaces field is the id the caller sent, where 0 asks
    // for a new notification, and id is the one handed back, so a later replacement or close can
    // be matched to it.
    struct Call {
        QString app;
        uint replaces = 0;
        QString summary;
        QString body;
        QVariantMap hints;
        int expire = 0;
        uint id = 0;
    };

    // The connection has its own name because Qt would otherwise hand back the shared session
    // connection that the facility uses. The object is registered before the service name, so a
    // client that sees the name appear finds the slots in place.
    FakeDaemon() : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-daemon"))) {
        QVERIFY(m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                     QDBusConnection::ExportAllSlots));
        QVERIFY(m_bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
    // Destroying a QDBusConnection does not close the named connection, so the service name would
    // stay owned without these calls, and later tests that expect no daemon would find one.
    ~FakeDaemon() override {
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    QList<Call> notified;
    QList<uint> closed;

public slots:
    // The parameter types form the D-Bus signature, so the unused ones must stay or the facility's
    // call would not match this slot.
    uint Notify(const QString& app, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int expire) {
        // A replacement keeps its id and uses up no new one: two fresh calls give 41 and 42, a
        // call replacing 41 returns 41, and the next fresh one gets 43.
        const uint id = replaces != 0 ? replaces : m_nextId++;
        notified.append({app, replaces, summary, body, hints, expire, id});
        return id;
    }
    void CloseNotification(uint id) { closed.append(id); }
    // Qt sends the reference parameters as further output values after the return value, so the
    // reply carries four strings.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

private:
    QDBusConnection m_bus;
    uint m_nextId = 41;
};

Json leg(const std::string& id, const std::string& end) {
    return {{"id", id}, {"kind", "leg"}, {"deviceName", "PS5 ١"}, {"end", end}};
}

// Spins the event loop until the completion settles, then returns it so that a check can be
// chained. On timeout the failure is recorded and a pending completion comes back.
Completion settled(const Completion& completion) {
    // QTRY_VERIFY leaves its enclosing function with a plain return, which would not compile in a
    // function that returns a Completion, hence the lambda.
    [&] { QTRY_VERIFY(!completion.isPending()); }();
    return completion;
}

} // namespace

class FreedesktopNotificationsTest : public QObject {
    Q_OBJECT

private slots:
    void initialisationNeedsABusAndADaemon() {
        FakeClock clock;
        ManualTimerSource timers(clock);
        const QDBusConnection nowhere = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/korvanta-bus"), QStringLiteral("none"));
        // The temporary facility lives until the end of the full expression, so it is still there
        // while settled waits on it.
        QVERIFY(settled(FreedesktopNotifications(nowhere, clock, timers).initialize()).failed());

        // The same object is initialised twice: a failure for want of a daemon is not final, and a
        // later call succeeds once the name is owned.
        FreedesktopNotifications facility(QDBusConnection::sessionBus(), clock, timers);
        QVERIFY2(settled(facility.initialize()).failed(), "no daemon on the bus yet");
        FakeDaemon daemon;
        QVERIFY(settled(facility.initialize()).succeeded());
    }

    void anEndAlarmReachesTheDaemonInArabicAsACriticalNotificationThatStays() {
        FakeDaemon daemon;
        FakeClock clock;
        ManualTimerSource timers(clock);
        FreedesktopNotifications facility(QDBusConnection::sessionBus(), clock, timers);
        facility.show(sessionEndedNotification(leg("l1", "2026-03-05T18:00:00.000Z"), true));
        facility.show(scheduledNotification({at("17:50"), false, 1001, "PS5 ٢"}, false));
        QTRY_COMPARE(daemon.notified.size(), 2);

        const FakeDaemon::Call& end = daemon.notified[0];
        QCOMPARE(end.app, QStringLiteral("Korvanta"));
        QCOMPARE(end.summary, QStringLiteral("انتهى وقت PS5 ١"));
        QCOMPARE(end.body, QStringLiteral("راجع الجهاز لإنهاء الجلسة أو تمديد الوقت."));
        QCOMPARE(end.hints.value("urgency").metaType(), QMetaType::fromType<uchar>()); // a D-Bus byte
        // Urgency 2 is critical and 1, expected for the warning below, is normal.
        QCOMPARE(end.hints.value("urgency").toInt(), 2);
        QCOMPARE(end.hints.value("category").toString(), QStringLiteral("x-korvanta.session_ending_alarm_v2"));
        QCOMPARE(end.hints.value("sound-name").toString(), QStringLiteral("alarm-clock-elapsed"));
        // An expiry of 0 means the notification never times out, while the -1 of the warning
        // leaves the duration to the daemon.
        QCOMPARE(end.expire, 0);

        const FakeDaemon::Call& warning = daemon.notified[1];
        QCOMPARE(warning.summary, QStringLiteral("اقترب انتهاء PS5 ٢"));
        QCOMPARE(warning.hints.value("urgency").toInt(), 1);
        QCOMPARE(warning.hints.value("category").toString(), QStringLiteral("x-korvanta.sessions_silent"));
        QCOMPARE(warning.hints.value("suppress-sound").toBool(), true);
        QVERIFY(!warning.hints.contains("sound-name"));
        QCOMPARE(warning.expire, -1);
    }

    void scheduledNotificationsFollowTheWallClockAcrossSuspend() {
        FakeDaemon daemon;
        FakeClock clock(at("17:45"));
        ManualTimerSource timers(clock);
        FreedesktopNotifications facility(QDBusConnection::sessionBus(), clock, timers);
        facility.schedule(scheduledNotification({at("18:00"), true, 1000, "PS5 ١"}, true), at("18:00"));
        facility.schedule(scheduledNotification({at("17:50"), false, 1001, "PS5 ١"}, true), at("17:50"));
        // The 18:00 entry was added first, yet the 17:50 one is in front: the list is ordered by
        // instant, not by call.
        QCOMPARE(facility.scheduled().front().at, at("17:50"));

        // From 17:45 to 17:50 is 300 seconds, so this stops one second short. The wait that
        // follows gives a call sent too early time to arrive; checking at once would miss it.
        timers.advance(std::chrono::seconds(299));
        QTest::qWait(50);
        QVERIFY2(daemon.notified.isEmpty(), "nothing before its instant");
        timers.advance(std::chrono::seconds(1));
        QTRY_COMPARE(daemon.notified.size(), 1);
        QCOMPARE(daemon.notified[0].summary, QStringLiteral("اقترب انتهاء PS5 ١"));

        // The machine sleeps through the end: the wall clock jumps while no timer runs.
        clock.set(at("18:40"));
        // One second of timer time is enough to notice the jump to 18:40, so due entries must be
        // judged by the wall clock. A plain countdown from 17:50 would still have about ten
        // minutes to run.
        timers.advance(std::chrono::seconds(1));
        QTRY_COMPARE(daemon.notified.size(), 2);
        QCOMPARE(daemon.notified[1].summary, QStringLiteral("انتهى وقت PS5 ١"));
        QVERIFY(facility.scheduled().empty());

        facility.schedule(scheduledNotification({at("19:00"), true, 2000, "PS5 ١"}, true), at("19:00"));
        // The clock stands just past 18:40, so the hour below carries it beyond 19:00 and a
        // surviving entry would be delivered.
        facility.cancelAllScheduled();
        timers.advance(std::chrono::hours(1));
        QTest::qWait(50);
        QCOMPARE(daemon.notified.size(), 2);
    }

    void aShownNotificationIsReplacedInPlaceAndWithdrawnById() {
        FakeDaemon daemon;
        FakeClock clock;
        ManualTimerSource timers(clock);
        FreedesktopNotifications facility(QDBusConnection::sessionBus(), clock, timers);
        const Notification scheduledEnd = scheduledNotification({at("18:00"), true, 1000, "PS5 ١"}, true);
        facility.show(scheduledEnd);
        facility.show(sessionEndedNotification(leg("l1", "x"), true)); // another leg's end, beside it
        // The counter's check shows the same end while the first call is still on the way: it must
        // replace the notification, not add a second one.
        Notification sameEnd = scheduledEnd;
        // Only the kind changes. The copy keeps id 1000, and that id ties it to the notification
        // already shown.
        sameEnd.kind = NotificationKind::immediateEnd;
        facility.show(sameEnd);
        QTRY_COMPARE(daemon.notified.size(), 3);
        QCOMPARE(daemon.notified[0].replaces, 0u);
        // The fresh daemon gives the first call id 41, so the third must carry 41. The facility
        // knows that number only from the daemon's reply, so it has to hold the replacement back
        // until then.
        QCOMPARE(daemon.notified[2].replaces, daemon.notified[0].id);

        // Callers cancel by their own id, here 1000, and the facility translates it to the
        // daemon's id. A single close proves that the replacement left one notification to
        // withdraw.
        facility.cancel(1000);
        QTRY_COMPARE(daemon.closed, QList<uint>{daemon.notified[0].id});

        // Withdrawn while its call is still on the way: closed as soon as the daemon answers.
        facility.show(scheduledNotification({at("18:10"), true, 3000, "PS5 ٢"}, true));
        facility.cancel(3000);
        QTRY_COMPARE(daemon.closed.size(), 2);
        QCOMPARE(daemon.closed[1], daemon.notified.last().id);
    }

    void theProgramsAlertServiceRunsWithoutADaemonAndUsesOneWhenThere() {
        StoreFixture shop(StoreFixture::seedStaff);
        {
            // This service ends with the block, before the daemon appears, so the second one
            // starts from scratch.
            const auto alerts = attachSessionAlerts(*shop.store, shop.clock);
            QTRY_COMPARE(alerts->notifications().statusMessage().value_or(""),
                         std::string("راجع أذونات التنبيهات في الإعدادات."));
            QVERIFY(!alerts->notifications().ready());
        }
        FakeDaemon daemon;
        const auto alerts = attachSessionAlerts(*shop.store, shop.clock);
        QTRY_VERIFY(alerts->notifications().ready());
        QVERIFY(!alerts->notifications().statusMessage());
        QVERIFY(alerts->notifications().showSessionEnded(leg("l1", "2026-03-05T18:00:00.000Z"), false).succeeded());
        QTRY_COMPARE(daemon.notified.size(), 1);
        QCOMPARE(daemon.notified[0].summary, QStringLiteral("انتهى وقت PS5 ١"));
    }

    void aDaemonThatGoesAwayIsReported() {
        FakeClock clock;
        ManualTimerSource timers(clock);
        FreedesktopNotifications facility(QDBusConnection::sessionBus(), clock, timers);
        std::string failure;
        // The callback is set before show, because the failure of a call to a name nobody owns
        // surfaces here and not as a result of show.
        facility.deliveryFailed = [&](const std::string& error) { failure = error; };
        facility.show(testNotification());
        QTRY_VERIFY(!failure.empty());
    }
};

// A core application needs no display but still supplies the event loop that D-Bus replies depend
// on.
QTEST_GUILESS_MAIN(FreedesktopNotificationsTest)
#include "freedesktop_notifications_test.moc"
