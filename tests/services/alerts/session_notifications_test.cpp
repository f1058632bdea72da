/*
 * Drives the session notification service over a shop store, with a recording facility and alarm
 * player in place of the desktop and a fake clock. Initialising schedules a warning and an end
 * alarm for a timed leg, and from then on a change in the store sets off a rebuild, so tests alter
 * the store and then read what the facility holds. Notification ids are computed from the leg's
 * key with the program's own functions. Everything completes within the call, so nothing here
 * waits on the event loop.
 */
#include "core/record.h"
#include "domain/alerts/notification_ids.h"
#include "services/alerts/session_notifications.h"
#include "support/recording_notifications.h"
#include "support/store_fixture.h"

#include <QTest>

#include <set>

using namespace korvanta;
using namespace korvanta::test;

namespace {

TimePoint at(const std::string& time) {
    return date("2026-03-05T" + time + "Z");
}

Json device(const std::string& id, const std::string& name) {
    return {{"id", id}, {"kind", "device"}, {"name", name}, {"rate", 5000}, {"type", "PS5"}};
}

// A shop with two devices and the owner logged in; sessions start at 17:00.
class AlertShop {
public:
    // The settings are seeded here because the sound choice has to be stored before the service
    // reads it. The warning lead of 10 minutes is what the expected times in the tests rest on.
    // Staff are seeded first, since the login needs them.
    explicit AlertShop(bool sound = true)
        : fixture([sound](storage::Transaction& t) {
              StoreFixture::seedStaff(t);
              t.put("entities", "settings",
                    Json{{"id", "settings"}, {"kind", "settings"}, {"warning", 10}, {"sound", sound}});
              t.put("entities", "d1", device("d1", "PS5 ١"));
              t.put("entities", "d2", device("d2", "PS5 ٢"));
          }) {
        fixture.logIn("owner");
        fixture.clock.set(at("17:00"));
    }

    ShopStore& store() { return *fixture.store; }
    void startTimed(const std::string& deviceId, std::int64_t minutes) {
        const Completion done = store().startSession({.devices = {{deviceId, 1}}, .minutes = minutes});
        // QVERIFY2 returns from this helper only: a failed start marks the test as failed, but the
        // calling test goes on.
        QVERIFY2(done.succeeded(), done.errorMessage().c_str());
    }
    // The device must have a leg, as the result is dereferenced unchecked. The returned Json is a
    // copy, so fetch it again after a change to the store.
    Json leg(const std::string& deviceId) { return *store().legFor(deviceId); }

    StoreFixture fixture;
    RecordingFacility facility;
    RecordingAlarmPlayer player;
    // Declared last because it uses the three members above: it is built after them and destroyed
    // before them.
    SessionNotifications notifications{{facility, player, fixture.clock}};
};

// Comparing whole sets of ids catches leftover entries as well as missing ones.
std::set<std::int64_t> idsOf(const RecordingFacility& facility) {
    std::set<std::int64_t> ids;
    for (const auto& [id, entry] : facility.scheduledById)
        ids.insert(id);
    return ids;
}

} // namespace

class SessionNotificationsTest : public QObject {
    Q_OBJECT

private slots:
    void aLegGetsAWarningAndAnAlarmAndAnExtensionReplacesBoth() {
        AlertShop shop;
        // A start at 17:00 plus 60 minutes ends at 18:00, with the warning at 17:50. Both are
        // still ahead when the clock is moved to 17:45.
        shop.startTimed("d1", 60);
        shop.fixture.clock.set(at("17:45"));
        QVERIFY(shop.notifications.initialize(shop.store()).succeeded());
        QVERIFY(shop.notifications.ready());

        const std::string key = notificationKey(shop.leg("d1"));
        // One key yields two ids, one for the end alarm and one for the warning, so the two
        // entries can be scheduled side by side.
        const std::set<std::int64_t> before = {notificationId(key), warningNotificationId(key)};
        QCOMPARE(idsOf(shop.facility), before);
        const auto& warning = shop.facility.scheduledById.at(warningNotificationId(key));
        QCOMPARE(warning.at, at("17:50"));
        QCOMPARE(warning.notification.title, std::string("اقترب انتهاء PS5 ١"));
        QCOMPARE(warning.notification.category().identifier, std::string_view("sessions_warning_v2"));
        const auto& alarm = shop.facility.scheduledById.at(notificationId(key));
        QCOMPARE(alarm.at, at("18:00"));
        QCOMPARE(alarm.notification.category().identifier, std::string_view("session_ending_alarm_v2"));

        // The store's listener rebuilds the schedule after the change.
        QVERIFY(shop.store().changeTime(text(shop.leg("d1"), "id"), 30, true).succeeded());
        // The extension changes the key, so it has to be computed afresh from the updated leg. The
        // end moves by 30 minutes from 18:00 to 18:30, and the warning from 17:50 to 18:20.
        const std::string newKey = notificationKey(shop.leg("d1"));
        QCOMPARE(idsOf(shop.facility), (std::set<std::int64_t>{notificationId(newKey), warningNotificationId(newKey)}));
        QCOMPARE(shop.facility.scheduledById.at(notificationId(newKey)).at, at("18:30"));
        QCOMPARE(shop.facility.scheduledById.at(warningNotificationId(newKey)).at, at("18:20"));
        for (std::int64_t old : before)
            QVERIFY(!shop.facility.scheduledById.contains(old));
    }

    void aFinishedLegLeavesNothingScheduled() {
        AlertShop shop;
        shop.startTimed("d1", 60);
        QVERIFY(shop.notifications.initialize(shop.store()).succeeded());
        QCOMPARE(shop.facility.scheduledById.size(), std::size_t(2));
        // Finishing goes by the leg's group, whereas changeTime takes the leg's id. The rebuild
        // that follows finds no leg to schedule and leaves the facility empty.
        QVERIFY(shop.store().finish(text(shop.leg("d1"), "group")).succeeded());
        QVERIFY(shop.facility.scheduledById.empty());
    }

    void soundOffGivesSilentNotificationsAndNoRinging() {
        for (const bool sound : {true, false}) {
            // Each pass needs its own shop, since the sound setting is written during
            // construction.
            AlertShop shop(sound);
            shop.startTimed("d1", 60);
            shop.fixture.clock.set(at("17:30"));
            QVERIFY(shop.notifications.initialize(shop.store()).succeeded());
            for (const auto& [id, entry] : shop.facility.scheduledById) {
                // Comparing two booleans covers both passes: the silent category must appear
                // exactly when sound is off.
                QCOMPARE(entry.notification.category().identifier == "sessions_silent", !sound);
                QCOMPARE(entry.notification.presentation().silent, !sound);
            }
            shop.fixture.clock.set(at("18:00"));
            // The caller passes the sound choice here, while the scheduled entries above took
            // theirs from the shop's settings.
            QVERIFY(shop.notifications.showSessionEnded(shop.leg("d1"), sound).succeeded());
            // The shown end has the same id as its scheduled alarm, which lets one replace the
            // other instead of standing beside it.
            const std::int64_t endId = notificationId(notificationKey(shop.leg("d1")));
            QVERIFY(shop.facility.shownById.contains(endId));
            QCOMPARE(shop.facility.shownById.at(endId).presentation().silent, !sound);
            QCOMPARE(shop.player.playing, sound);
        }
    }

    void oneAcknowledgementSilencesTheAlarmAndWithdrawsEveryEndThatIsOver() {
        AlertShop shop;
        shop.startTimed("d1", 60);
        shop.startTimed("d2", 60); // both end at 18:00
        QVERIFY(shop.notifications.initialize(shop.store()).succeeded());
        shop.fixture.clock.set(at("18:00"));
        for (const char* deviceId : {"d1", "d2"})
            QVERIFY(shop.notifications.showSessionEnded(shop.leg(deviceId), true).succeeded());
        // Each end starts the alarm anew, but both share one player, so a single stop is enough to
        // silence them.
        QCOMPARE(shop.player.starts, 2);
        QVERIFY(shop.player.playing);
        QCOMPARE(shop.facility.shownById.size(), std::size_t(2));

        // It takes the store rather than a leg, and the service itself finds which legs are over.
        // A leg ending at 18:00 already counts as over when the clock reads exactly 18:00.
        QVERIFY(shop.notifications.acknowledgeDueAlarms(shop.store()).succeeded());
        QVERIFY(!shop.player.playing);
        QVERIFY(shop.facility.shownById.empty());
    }

    void anAcknowledgementLeavesLegsStillRunningAlone() {
        AlertShop shop;
        shop.startTimed("d1", 60);
        // This leg runs until 18:30, so at 18:00 only the first one is over.
        shop.startTimed("d2", 90);
        QVERIFY(shop.notifications.initialize(shop.store()).succeeded());
        shop.fixture.clock.set(at("18:00"));
        QVERIFY(shop.notifications.acknowledgeDueAlarms(shop.store()).succeeded());
        const std::int64_t overId = notificationId(notificationKey(shop.leg("d1")));
        const std::int64_t aheadId = notificationId(notificationKey(shop.leg("d2")));
        // The finished leg's id is cancelled even though nothing was shown for it, and that is the
        // last call, so no rebuild follows.
        QVERIFY(shop.facility.calls.back() == "cancel " + std::to_string(overId));
        // A cancel for this id would withdraw an alarm that is still due at 18:30.
        QVERIFY(std::find(shop.facility.calls.begin(), shop.facility.calls.end(),
                          "cancel " + std::to_string(aheadId)) == shop.facility.calls.end());
        QVERIFY(shop.facility.scheduledById.contains(aheadId));
    }

    void withoutTheFacilityNothingIsScheduledAndEveryCallSaysWhy() {
        AlertShop shop;
        // Must be set before initialize, which is where the facility is started.
        shop.facility.startFails = true;
        shop.startTimed("d1", 60);
        const Completion started = shop.notifications.initialize(shop.store());
        QVERIFY(started.failed());
        QCOMPARE(started.errorMessage(), std::string("تعذر تشغيل خدمة إشعارات النظام"));
        QVERIFY(!shop.notifications.ready());
        // The start reports the cause, while later calls tell the user to reopen the program, in a
        // wording that differs between them.
        QCOMPARE(shop.notifications.reschedule(shop.store()).errorMessage(),
                 std::string("خدمة التنبيهات لم تتهيأ؛ أعد فتح التطبيق"));
        QCOMPARE(shop.notifications.testNotification().errorMessage(),
                 std::string("خدمة الإشعارات غير جاهزة؛ أعد فتح التطبيق"));
        shop.fixture.clock.set(at("18:00"));
        // Unlike the two calls above, this one reports success while doing nothing, so its result
        // does not prove that a notification was shown. The empty maps below settle that.
        QVERIFY(shop.notifications.showSessionEnded(shop.leg("d1"), true).succeeded());
        QVERIFY(shop.store().changeTime(text(shop.leg("d1"), "id"), 5, true).succeeded());
        QVERIFY(shop.facility.scheduledById.empty());
        QVERIFY(shop.facility.shownById.empty());
        QCOMPARE(shop.player.starts, 0); // an unready service shows nothing and rings nothing
    }

    void whereThePlatformHasNoScheduledNotificationsTheServiceStaysIdle() {
        AlertShop shop;
        // Lack of support is not a failure: starting and rescheduling succeed without touching the
        // facility, and only the explicit request for permissions explains the limit.
        shop.facility.isSupported = false;
        QVERIFY(shop.notifications.initialize(shop.store()).succeeded());
        QVERIFY(!shop.notifications.ready());
        QVERIFY(shop.facility.calls.empty());
        QVERIFY(shop.notifications.reschedule(shop.store()).succeeded());
        QCOMPARE(shop.notifications.requestPermissions().errorMessage(),
                 std::string("التنبيهات في الخلفية متاحة في نسخ Android وiOS وWindows. المتصفح ينبه أثناء فتح "
                             "التطبيق فقط."));
    }

    void aFailedRebuildLeavesItsMessageUntilOneSucceeds() {
        AlertShop shop;
        shop.startTimed("d1", 60);
        shop.facility.scheduleFails = true;
        const Completion started = shop.notifications.initialize(shop.store());
        QVERIFY2(started.failed(), "a failing first rebuild fails the start");
        QVERIFY2(shop.notifications.ready(), "but the service stays ready for the next change");

        // The change to the store succeeds although the rebuild it sets off fails. The failure
        // shows only in the status message.
        QVERIFY(shop.store().changeTime(text(shop.leg("d1"), "id"), 5, true).succeeded());
        QCOMPARE(shop.notifications.statusMessage().value_or(""),
                 std::string("تعذر جدولة التنبيهات. راجع أذونات النظام."));

        shop.facility.scheduleFails = false;
        QVERIFY(shop.store().changeTime(text(shop.leg("d1"), "id"), 5, true).succeeded());
        QVERIFY(!shop.notifications.statusMessage());
        // After two extensions of 5 minutes the leg ends at 18:10, and the rebuild that succeeded
        // holds just its warning and its alarm.
        QCOMPARE(shop.facility.scheduledById.size(), std::size_t(2));
    }

    void aRebuildAskedForDuringAnotherWaitsForItToEnd() {
        AlertShop shop;
        shop.startTimed("d1", 60);
        QVERIFY(shop.notifications.initialize(shop.store()).succeeded());
        // Drops the calls made by initialize, which would otherwise shift the expected order.
        shop.facility.calls.clear();
        bool asked = false;
        Completion nested;
        shop.facility.whileScheduling = [&] {
            // The exchange returns the old value, so only the first schedule call asks for a
            // rebuild. Without the guard each nested rebuild would ask for another when it
            // schedules.
            if (std::exchange(asked, true))
                return;
            nested = shop.notifications.reschedule(shop.store());
            QVERIFY2(nested.isPending(), "the second rebuild must not start inside the first");
        };
        QVERIFY(shop.notifications.reschedule(shop.store()).succeeded());
        // The waiting rebuild runs before the outer call returns, so its completion is already
        // settled here.
        QVERIFY(nested.succeeded());
        // Each rebuild clears everything and then schedules two entries. Starting the second
        // inside the first would put its cancelAll ahead of the first one's last schedule.
        const std::vector<std::string> expectedOrder = {"cancelAll", "schedule", "schedule",
                                                        "cancelAll", "schedule", "schedule"};
        // The size is checked first so that the indexing below stays in range. Only the start of
        // each entry is compared, because recorded calls can carry details such as an id.
        QCOMPARE(shop.facility.calls.size(), expectedOrder.size());
        for (std::size_t i = 0; i < expectedOrder.size(); ++i)
            QVERIFY(shop.facility.calls[i].starts_with(expectedOrder[i]));
    }

    void theTestNotificationShowsOnTheAlarmChannelAndRings() {
        AlertShop shop(false);
        QVERIFY(shop.notifications.initialize(shop.store()).succeeded());
        QVERIFY(shop.notifications.testNotification().succeeded());
        // The test notification has a fixed id of its own, so it needs no running leg.
        QVERIFY(shop.facility.shownById.contains(912011));
        const Notification& shown = shop.facility.shownById.at(912011);
        QCOMPARE(shown.title, std::string("اختبار تنبيه KORVANTA"));
        QCOMPARE(shown.category().identifier, std::string_view("session_ending_alarm_v2"));
        QVERIFY2(shop.player.playing, "the test rings even when the shop's alerts are silent");
        QVERIFY(shop.notifications.stopRinging().succeeded());
        QVERIFY(!shop.player.playing);
    }
};

QTEST_GUILESS_MAIN(SessionNotificationsTest)
#include "session_notifications_test.moc"
