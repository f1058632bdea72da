// The start dialog's own rules: the two modes, who is ticked, the people and their share over the
// devices, the booking's notice and length, the minute chips, and adding a device to a group.
#include "core/record.h"
#include "core/stamp.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/shell_fixture.h"
#include "ui/sessions/session_mode_card.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/chip_row.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;

namespace {

// The rate is in hundredths for one hour: 6000 appears in the dialog as 60.
Json device(const std::string& id, const std::string& name, std::int64_t rate) {
    return {{"id", id}, {"kind", "device"}, {"name", name}, {"type", "PS5"}, {"rate", rate}};
}

// The players are the total for the whole booking, not for each device. The times are UTC, and the
// status says that the customer has arrived.
Json booking(const std::string& id, std::vector<std::string> devices, std::int64_t players, const char* start,
             const char* end, bool group) {
    return {
        {"id", id},       {"kind", "booking"}, {"name", "فريق الخميس"}, {"phone", "0100"},  {"devices", devices},
        {"start", start}, {"end", end},        {"players", players},    {"isGroup", group}, {"status", "وصل العميل"}};
}

// The staff are seeded first because Window logs in as the owner. All four devices have the same
// rate, so the rows differ only by name and by the bookings that touch them.
void seedShop(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"time24", true}});
    for (int i = 1; i <= 4; ++i)
        t.put("entities", "d" + std::to_string(i), device("d" + std::to_string(i), "PS5 " + std::to_string(i), 6000));
    // Arrived now (16:00) for an hour and a half on three devices; a later booking on d4 at 17:10.
    t.put("entities", "b1",
          booking("b1", {"d1", "d2", "d3"}, 5, "2026-03-05T16:00:00.000Z", "2026-03-05T17:30:00.000Z", true));
    t.put("entities", "b2", booking("b2", {"d4"}, 2, "2026-03-05T17:10:00.000Z", "2026-03-05T18:00:00.000Z", false));
}

class Window {
public:
    // The clock is set to the start of b1 before the login and the redraw, so everything shown is
    // worked out for 16:00.
    Window() : shell(seedShop) {
        shell.shop.clock.set(date("2026-03-05T16:00:00Z"));
        shell.app.resize(1280, 800);
        shell.app.show();
        shell.shop.logIn("owner");
        shell.app.redraw();
    }

    // open() returns at once, so the test can go on to use the dialog; exec() would block until it
    // closed. Tests that expect the dialog to go away hold the result in a QPointer.
    StartSessionDialog* open(StartSessionDialog::Options options) {
        auto* dialog = new StartSessionDialog(shell.app.state(), std::move(options));
        dialog->open();
        return dialog;
    }
    RecordPtr record(const char* id) { return shell.shop.store->find(id); }
    // The device must be in a running session, because the leg is used unchecked. The 0 covers a
    // leg that has no players value.
    std::int64_t playersOn(const char* deviceId) {
        return integerOr(*shell.shop.store->legFor(deviceId), "players", 0);
    }

    test::ShellFixture shell;
};

// Searches inside the people counter, so the object name need only be unique there.
QToolButton* counterButton(StartSessionDialog* dialog, const char* name) {
    return dialog->peopleCounter()->findChild<QToolButton*>(name);
}

} // namespace

class StartSessionDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Each device gets the whole part of people divided by devices, and the remainder goes one
    // each to the first ones. For 32 people on 5 devices that is 6 each with 2 left over: 7, 7, 6,
    // 6, 6. The shares add up to the number of people.
    void peopleAreSharedOverTheDevicesInTheOrderTicked() {
        const struct {
            std::int64_t people;
            std::size_t devices;
            std::vector<std::int64_t> players;
        } cases[] = {{7, 3, {3, 2, 2}}, {5, 3, {2, 2, 1}}, {4, 4, {1, 1, 1, 1}}, {1, 1, {1}}, {32, 5, {7, 7, 6, 6, 6}}};
        for (const auto& c : cases)
            QCOMPARE(StartSessionDialog::share(c.people, c.devices), c.players);
    }

    // Nothing is typed before submitting, so what starts is exactly what the booking filled in.
    // Five people on three devices become 2, 2 and 1, in the order in which the booking lists the
    // devices.
    void anArrivedBookingOpensFilledInAndStartsSharedOverItsDevices() {
        Window window;
        QPointer<StartSessionDialog> dialog = window.open({.booking = window.record("b1")});
        QVERIFY(dialog->isGroup());
        QVERIFY(dialog->groupCard()->isSelected());
        QCOMPARE(dialog->selected(), (std::vector<std::string>{"d1", "d2", "d3"}));
        QCOMPARE(dialog->people(), 5);
        // From 16:00 to 17:30 is 90 minutes, which is also one of the chips, so that chip must be
        // checked.
        QCOMPARE(dialog->minutesInput()->text(), QStringLiteral("90"));
        QVERIFY(dialog->minuteChips()->chip(QStringLiteral("90"))->isChecked());
        QCOMPARE(dialog->nameInput()->text(), QStringLiteral("فريق الخميس"));
        QCOMPARE(dialog->phoneInput()->text(), QStringLiteral("0100"));
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(window.playersOn("d1"), std::int64_t{2});
        QCOMPARE(window.playersOn("d2"), std::int64_t{2});
        QCOMPARE(window.playersOn("d3"), std::int64_t{1});
        // Starting the session also moves the booking on, from arrived to play started.
        QCOMPARE(text(*window.record("b1"), "status"), std::string("بدأ اللعب"));
    }

    void oneAtATimeInSingleModeAndTheSingleCardKeepsTheFirstTicked() {
        Window window;
        StartSessionDialog* dialog = window.open({});
        dialog->deviceRow("d1")->click();
        dialog->deviceRow("d2")->click();
        // In single mode a second click replaces the first device instead of adding to it.
        QCOMPARE(dialog->selected(), std::vector<std::string>{"d2"});
        QVERIFY(!dialog->deviceRow("d1")->isChecked());
        QCOMPARE(dialog->peopleCounter()->findChild<QLabel*>("counterLabel")->text(), QStringLiteral("عدد اللاعبين"));
        QCOMPARE(dialog->peopleCounter()->valueText(), QStringLiteral("1 شخص"));

        dialog->groupCard()->click();
        dialog->deviceRow("d3")->click();
        dialog->deviceRow("d1")->click();
        // Switching to a group keeps d2, and the next devices are appended as they are clicked.
        // The order matters because share() favours the first devices and the single card keeps
        // the first.
        QCOMPARE(dialog->selected(), (std::vector<std::string>{"d2", "d3", "d1"}));
        // Nobody touched the counter: ticking the second and third device raised the people from 1
        // to 3, one for each device.
        QCOMPARE(dialog->people(), 3);
        // Unticking leaves the people as they are.
        dialog->deviceRow("d3")->click();
        QCOMPARE(dialog->people(), 3);
        dialog->singleCard()->click();
        // After d3 was unticked the list was d2, d1. Going back to single keeps d2 and puts the
        // people back to 1.
        QCOMPARE(dialog->selected(), std::vector<std::string>{"d2"});
        QCOMPARE(dialog->people(), 1);
        dialog->reject();
    }

    void theCounterKeepsItsBoundsAndTheRefusalsComeInTheirOrder() {
        Window window;
        StartSessionDialog* dialog = window.open({});
        dialog->deviceRow("d1")->click();
        // A single session with two people is refused, not quietly made a group.
        counterButton(dialog, "counterIncrease")->click();
        QCOMPARE(dialog->peopleCounter()->valueText(), QStringLiteral("2 أشخاص"));
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("الجلسة الفردية مخصصة لشخص واحد"));
        // Forty clicks from 2 would give 42, but the counter stops at 32. The next forty would
        // take it below zero, but it stops at 1 and its button is disabled.
        for (int i = 0; i < 40; ++i)
            counterButton(dialog, "counterIncrease")->click();
        QCOMPARE(dialog->people(), 32);
        for (int i = 0; i < 40; ++i)
            counterButton(dialog, "counterDecrease")->click();
        QCOMPARE(dialog->people(), 1);
        QVERIFY(!counterButton(dialog, "counterDecrease")->isEnabled());
        dialog->reject();

        // A booking for fewer people than its devices.
        StartSessionDialog::Options few;
        // A copy is changed, so the stored b1 keeps its five players. With two people for three
        // devices somebody would have no share, which is the refusal expected below.
        Json thin = *window.record("b1");
        thin["players"] = 2;
        few.booking = std::make_shared<const Json>(thin);
        QPointer<StartSessionDialog> second = window.open(few);
        second->submitButton()->click();
        QTRY_COMPARE(second->errorText(), QStringLiteral("عدد الأشخاص يجب ألا يقل عن عدد الأجهزة"));
        // Neither of the two refused dialogs started a session.
        QVERIFY(window.shell.shop.store->active().empty());
        second->reject();
    }

    // The clock stands at 16:00 and the booking on d4 begins at 17:10, which gives the 70 minutes
    // in both the row and the notice.
    void aDeviceWithABookingComingTellsHowLongItIsFree() {
        Window window;
        StartSessionDialog* dialog = window.open({.device = window.record("d4")});
        TickRow* row = dialog->deviceRow("d4");
        QVERIFY(row->isChecked());
        QCOMPARE(row->subtitleLabel()->text(), QStringLiteral("60 ج.م / ساعة • متاح 70 دقيقة"));
        QCOMPARE(dialog->deviceRow("d1")->subtitleLabel()->text(), QStringLiteral("60 ج.م / ساعة"));
        auto* notice = dialog->findChild<QLabel*>("bookingNotice");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("أقصى مدة متاحة للأجهزة المختارة: 70 دقيقة بسبب الحجز القادم."));
        // The store holds the limit: 90 minutes run into the booking.
        dialog->minuteChips()->chip(QStringLiteral("90"))->click();
        QCOMPARE(dialog->minutesInput()->text(), QStringLiteral("90"));
        dialog->submitButton()->click();
        QTRY_VERIFY(dialog->errorText().startsWith(QStringLiteral("تعارض مع حجز")));
        // Typing another length unselects the chip; Enter starts.
        dialog->minutesInput()->lineEdit()->setFocus();
        // With the old text selected, typing replaces it; otherwise the digits would be added to
        // the 90. Forty minutes end at 16:40, well before the booking, so this start is accepted.
        dialog->minutesInput()->lineEdit()->selectAll();
        test::typeText(dialog->minutesInput()->lineEdit(), QStringLiteral("40"));
        QCOMPARE(dialog->minutesInput()->text(), QStringLiteral("40"));
        QVERIFY(!dialog->minuteChips()->chip(QStringLiteral("90"))->isChecked());
        QTest::keyClick(dialog->minutesInput()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(window.shell.shop.store->legFor("d4"));
    }

    void addingADeviceToARunningGroupAsksForTheDeviceOnly() {
        Window window;
        // Both seeded bookings end by 18:00. At 19:00 they no longer stand in the way of d1 or d2.
        window.shell.shop.clock.set(date("2026-03-05T19:00:00Z")); // the day's bookings are over
        QVERIFY(window.shell.shop.store
                    ->startSession({.devices = {{"d1", 2}}, .isGroup = true, .minutes = 60, .name = "الأبطال"})
                    .succeeded());
        // A leg names its session in "group". The last check uses the same link to show that d2
        // joined this session instead of starting another.
        const RecordPtr session = window.shell.shop.store->find(text(*window.shell.shop.store->legFor("d1"), "group"));
        QPointer<StartSessionDialog> dialog = window.open({.existing = session});
        QCOMPARE(dialog->windowTitle(), QStringLiteral("إضافة جهاز للمجموعة"));
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("تشغيل الجهاز وإضافته"));
        // These widgets are not created when a session is given, so the accessors return null. A
        // caller must check before using them.
        QVERIFY(!dialog->singleCard());
        QVERIFY(!dialog->nameInput());
        // Only free devices are offered.
        QVERIFY(!dialog->deviceRow("d1"));
        dialog->deviceRow("d2")->click();
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(text(*window.shell.shop.store->legFor("d2"), "group"), text(*session, "id"));
    }
};

KORVANTA_GUI_TEST_MAIN(StartSessionDialogTest)
#include "start_session_dialog_test.moc"
