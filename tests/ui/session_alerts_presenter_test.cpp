// What the counter sees when sessions run out: the end dialog one session after the other, the
// alarm silenced by its button, and the same alerts without a working notification service.
#include "core/stamp.h"
#include "services/alerts/session_notifications.h"
#include "support/gui_test_main.h"
#include "support/recording_notifications.h"
#include "support/screenshot.h"
#include "support/services_double.h"
#include "support/store_fixture.h"
#include "ui/dialogs/session_end_dialog.h"
#include "ui/pages/login/account_actions.h"
#include "ui/shell/session_alerts_presenter.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace korvanta;
using namespace korvanta::ui;
using namespace std::chrono_literals;

namespace {

// Both test devices share this shape; only the id and the name differ, and the name is what the
// end dialog shows.
Json device(const std::string& id, const std::string& name) {
    return {{"id", id}, {"kind", "device"}, {"name", name}, {"rate", 5000}, {"type", "PS5"}};
}

// Two devices, sound on, the owner logged in, the shop's clock at 17:00.
struct AlertsWindow {
    // Members are built in declaration order, not in the order written here: shop first, because
    // accounts and app take its store, and services before app, which receives it. Logging in
    // follows the clock setting, so a session started by a test begins at 17:00.
    AlertsWindow()
        : shop([](storage::Transaction& t) {
              test::StoreFixture::seedStaff(t);
              // With time24 set, the end time appears in the dialog as HH:mm, which is the format
              // the first test looks for.
              t.put("entities", "settings",
                    Json{{"id", "settings"}, {"kind", "settings"}, {"warning", 10}, {"sound", true}, {"time24", true}});
              t.put("entities", "d1", device("d1", "PS5 Pro"));
              t.put("entities", "d2", device("d2", "Racing"));
          }),
          accounts(*shop.store), app(*shop.store, &accounts, services) {
        shop.clock.set(date("2026-03-05T17:00:00Z"));
        shop.logIn("owner");
        app.resize(1280, 800);
        app.show();
        app.redraw();
    }

    // The end is the clock's present time plus the minutes, so 30 gives 17:30. A failed QVERIFY2
    // leaves this helper only; the calling test is marked as failed but runs on.
    void startTimed(const std::string& deviceId, std::int64_t minutes) {
        const Completion done = shop.store->startSession({.devices = {{deviceId, 1}}, .minutes = minutes});
        QVERIFY2(done.succeeded(), done.errorMessage().c_str());
    }

    // Null while no end dialog is open, which the tests use to tell that nothing is announced.
    SessionEndDialog* dialog() const { return app.findChild<SessionEndDialog*>("sessionEndDialog"); }
    // Needs an open dialog, so callers check dialog() first.
    QString dialogDevice() const { return dialog()->findChild<QLabel*>("sessionEndDevice")->text(); }

    test::StoreFixture shop;
    StoreAccountActions accounts;
    test::ServicesDouble services;
    ShopApp app;
};

} // namespace

class SessionAlertsPresenterTest : public QObject {
    Q_OBJECT

private slots:
    void sessionsEndingTogetherGiveOneDialogAfterTheOtherAndTheButtonSilencesTheAlarm() {
        AlertsWindow window;
        test::RecordingFacility facility;
        test::RecordingAlarmPlayer player;
        // The notifications read the same clock as the store, so advancing it moves both together.
        SessionNotifications notifications{{facility, player, window.shop.clock}};
        QVERIFY(notifications.initialize(*window.shop.store).succeeded());
        SessionAlertsPresenter presenter(window.app.state(), &notifications);
        window.startTimed("d1", 30);
        window.startTimed("d2", 30);

        // Both sessions ended at 17:30, one minute before the tick that finds them.
        window.shop.clock.advance(31min);
        presenter.tick();
        QVERIFY(window.dialog());
        QCOMPARE(window.dialogDevice(), QStringLiteral("PS5 Pro"));
        // The dialog shows local time, so the expected 17:30 UTC is converted with the machine's
        // zone and the test holds in any zone.
        const QTime endedAt = QDateTime(QDate(2026, 3, 5), QTime(17, 30), Qt::UTC).toLocalTime().time();
        QVERIFY(window.dialog()
                    ->findChild<QLabel*>("sessionEndMessage")
                    ->text()
                    .contains(QLocale(QStringLiteral("ar")).toString(endedAt, QStringLiteral("HH:mm"))));
        QVERIFY(player.playing);
        // Two notifications are shown for the two ends, although the dialogs come one at a time.
        QCOMPARE(facility.shownById.size(), std::size_t{2});
        test::saveScreenshot(*window.dialog(), "dialog-session-end.png");

        // Escape does not dismiss it; the next tick does not pile up a second dialog.
        window.dialog()->reject();
        presenter.tick();
        QCOMPARE(window.app.findChildren<SessionEndDialog*>("sessionEndDialog").size(), 1);

        // One press stops the alarm and clears both notifications, even though the second session
        // has not been shown yet.
        window.dialog()->acknowledgeButton()->click();
        QVERIFY(!player.playing);
        QVERIFY(facility.shownById.empty());
        // The second dialog arrives through the event loop. In between there may be none, so the
        // pointer is tested before the device name is read.
        QTRY_VERIFY(window.dialog() && window.dialogDevice() == QStringLiteral("Racing"));
        window.dialog()->acknowledgeButton()->click();
        QTRY_VERIFY(!window.dialog());

        // Each end is announced once.
        presenter.tick();
        QVERIFY(!window.dialog());
    }

    void withoutANotificationServiceTheDialogStillComesAndPressesDoNoHarm() {
        AlertsWindow window;
        SessionAlertsPresenter presenter(window.app.state(), nullptr);
        window.startTimed("d2", 15);
        window.shop.clock.advance(16min);
        presenter.tick();
        QVERIFY(window.dialog());
        QCOMPARE(window.dialogDevice(), QStringLiteral("Racing"));
        // Acknowledging through the presenter leaves the dialog open, so the button can still be
        // pressed on the next line.
        presenter.acknowledge();
        window.dialog()->acknowledgeButton()->click();
        QTRY_VERIFY(!window.dialog());
    }

    // The order matters: the session ends at 17:10 with nobody logged in and a tick passes over it
    // then, so the tick after the login at 17:11 has nothing new to announce.
    void anEndWhileNobodyIsLoggedInIsNotShownAfterTheNextLogin() {
        AlertsWindow window;
        SessionAlertsPresenter presenter(window.app.state(), nullptr);
        window.startTimed("d1", 10);
        window.shop.store->logout();
        window.shop.clock.advance(11min);
        presenter.tick();
        window.shop.logIn("owner");
        presenter.tick();
        QVERIFY(!window.dialog());
    }
};

KORVANTA_GUI_TEST_MAIN(SessionAlertsPresenterTest)
#include "session_alerts_presenter_test.moc"
