// Bookings as the counter works them: booking by automatic assignment and finding it on its day and
// on the floor, moving a booking through its statuses into play and to its end, and the refusals
// that keep a dialog open or show as a message bar.
#include "core/record.h"
#include "core/stamp.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/local_zone.h"
#include "support/shell_fixture.h"
#include "ui/dialogs/date_picker_dialog.h"
#include "ui/dialogs/time_picker_dialog.h"
#include "ui/pages/bookings/booking_dialog.h"
#include "ui/pages/bookings/booking_row.h"
#include "ui/pages/bookings/booking_start_button.h"
#include "ui/pages/bookings/bookings_page.h"
#include "ui/pages/bookings/reschedule_dialog.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/pages/dashboard/device_board.h"
#include "ui/pages/dashboard/device_card.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/day_picker.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/more_menu_button.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"
#include "ui/widgets/toast.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;
using test::typeText;

namespace {

// Works the bookings page and its dialogs with clicks and keys, then checks the widgets and the
// stored records against each other. A seed function writes the shop's records, and Counter opens
// the window over them at 16:00 UTC on 5 March with a user logged in. Changes finish through the
// event loop, so the tests wait with the QTRY macros and then redraw before they read rows.
// Answers for the date and time pickers are set before the click that asks for them.
Json device(const std::string& id, const std::string& name, Json extra = Json::object()) {
    Json record = {{"id", id}, {"kind", "device"}, {"name", name}, {"type", "PS5"}, {"rate", 6000}};
    // update replaces fields that are already there and adds the others, so extra can override a
    // default such as the rate as well as add a flag.
    record.update(extra);
    return record;
}

// The owner, and a cashier who may book and start play but not cancel.
void seedShop(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    t.put("entities", "cashier",
          Json{{"id", "cashier"},
               {"kind", "staff"},
               {"name", "منى"},
               {"role", "Employee"},
               {"permissions", {"start", "finish", "book"}}});
    // With time24 set, the slot of b1 reads ١٦:٣٠ and not a half-day time with a suffix.
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"time24", true}});
    // The one device out of service. It has the lowest number, so an assignment that failed to
    // skip it would show up as d0 in the booked devices.
    t.put("entities", "d0", device("d0", "PS5 0", {{"maintenance", true}}));
    t.put("entities", "d1", device("d1", "PS5 1"));
    t.put("entities", "d2", device("d2", "PS5 2"));
    t.put("entities", "d3", device("d3", "PS5 3"));
}

// Three friends at 16:30 today on two devices, and a cancelled booking earlier the same day.
void bookedShop(storage::Transaction& t) {
    seedShop(t);
    // With the clock at 16:00 this booking starts in 30 minutes and lasts 90, the two numbers the
    // start and reschedule dialogs are checked against.
    t.put("entities", "b1",
          Json{{"id", "b1"},
               {"kind", "booking"},
               {"name", "فريق الخميس"},
               {"phone", "0100"},
               {"devices", {"d1", "d2"}},
               {"start", "2026-03-05T16:30:00.000Z"},
               {"end", "2026-03-05T18:00:00.000Z"},
               {"players", 3},
               {"isGroup", true},
               {"status", "قادم"}});
    // Written after b1 though it starts earlier, so the page has to sort by start time to list it
    // first.
    t.put("entities", "b0",
          Json{{"id", "b0"},
               {"kind", "booking"},
               {"name", "أحمد"},
               {"devices", {"d3"}},
               {"start", "2026-03-05T12:00:00.000Z"},
               {"end", "2026-03-05T13:00:00.000Z"},
               {"players", 1},
               {"status", "ملغي"}});
}

// A shop window with a user logged in, and short ways to its pages, rows and dialogs. Members are
// built in the order they are declared, so the zone is in force before the shell exists and is
// restored only after the shell is gone.
class Counter {
public:
    explicit Counter(const std::function<void(storage::Transaction&)>& seed, const char* user = "owner")
        : zone("UTC"), shell(seed) {
        // The clock is set before the login and the first redraw, so what the window shows is
        // reckoned from 16:00 and not from the machine's time.
        shell.shop.clock.set(date("2026-03-05T16:00:00Z"));
        shell.app.resize(1280, 800);
        shell.app.show();
        shell.app.activateWindow();
        // Keyboard focus needs an active window, so this gives the system time to activate it. A
        // timeout is no failure here: the tests that need focus check for it themselves.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&shell.app);
        shell.shop.logIn(user);
        shell.app.redraw();
    }

    ShopApp& app() { return shell.app; }
    ShopAppState& state() { return shell.app.state(); }
    ShopStore& store() { return *shell.shop.store; }
    // Navigating changes the state; the redraw brings the window in line with it, so page() is
    // right as soon as this returns.
    void show(int page) {
        state().navigate(page);
        shell.app.redraw();
    }
    void redraw() { shell.app.redraw(); }
    // Null while another page, such as the dashboard, is showing.
    BookingsPage* page() { return qobject_cast<BookingsPage*>(shell.app.currentPage()); }
    // The bookings page must be current, since page() is used unchecked. Null means that no row
    // carries this id.
    BookingRow* row(const std::string& id) {
        for (BookingRow* row : page()->rows())
            if (row->bookingId() == id)
                return row;
        return nullptr;
    }
    // Gives the first dialog of the type under the window, or null if there is none, so a test
    // should have only one of a type open at a time.
    template <class Dialog> Dialog* dialog() { return shell.app.findChild<Dialog*>(); }
    // Expected times are built from the shop's clock, which keeps "tomorrow" and "an hour ago" the
    // same on any day the tests run.
    QDateTime now() { return localDateTime(store().clock().now()); }

    test::LocalZone zone; // the stamps below are written for a shop on UTC
    test::ShellFixture shell;
};

QString badgeOf(BookingRow* row) {
    return row->statusBadge()->text();
}

} // namespace

class BookingsPageTest : public QObject {
    Q_OBJECT

private slots:
    void automaticAssignmentBooksTwoDevicesForTomorrowEvening() {
        // The cashier holds "book", which is enough for this whole path, up to opening the start
        // dialog.
        Counter counter(seedShop, "cashier");
        counter.show(pages::kBookings);
        QVERIFY(counter.page()->findChild<EmptyPanel*>("noDayBookingsPanel")->isVisible());

        counter.page()->findChild<QPushButton*>("newBookingButton")->click();
        // QPointer turns null when the dialog is destroyed; the wait for !dialog below relies on
        // that to see that the booking went through.
        QPointer<BookingDialog> dialog = counter.dialog<BookingDialog>();
        QVERIFY(dialog);
        // Focus arrives through the event loop, so typing has to wait for it.
        QTRY_VERIFY(dialog->nameInput()->lineEdit()->hasFocus());
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("فريق الجمعة"));
        const QDate tomorrow = counter.now().date().addDays(1);
        // One click on the start button asks for the day and then the time, so both answers must
        // be ready beforehand.
        DatePickerDialog::answerNextWith(tomorrow);
        TimePickerDialog::answerNextWith(QTime(18, 0));
        dialog->startButton()->button()->click();
        QTRY_COMPARE(dialog->startButton()->start(), QDateTime(tomorrow, QTime(18, 0)));

        // Manual tiles leave out the device out of service; automatic assignment hides them.
        QVERIFY(!dialog->deviceTile("d0"));
        QVERIFY(dialog->deviceTile("d1")->isVisible());
        QVERIFY(!dialog->deviceCounter()->isVisible());
        // In automatic mode the user gives a number of devices and no longer picks them, so the
        // counter and the tiles change places.
        QTest::mouseClick(dialog->autoAssignSwitch(), Qt::LeftButton);
        QVERIFY(dialog->deviceCounter()->isVisible());
        QVERIFY(!dialog->deviceTile("d1")->isVisible());
        // The counter stands at one, so a single step asks for two devices.
        dialog->deviceCounter()->findChild<QToolButton*>("counterIncrease")->click();
        QCOMPARE(dialog->deviceCounter()->valueText(), QStringLiteral("2 أجهزة"));
        // Two devices need at least two people; with one the booking would be refused, as the last
        // test shows.
        dialog->peopleCounter()->findChild<QToolButton*>("counterIncrease")->click();
        QCOMPARE(dialog->peopleCounter()->valueText(), QStringLiteral("2 أشخاص"));
        // Enter in the name field submits the dialog, so the submit button isn't needed.
        QTest::keyClick(dialog->nameInput()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!dialog);

        const std::vector<RecordPtr> bookings = counter.store().all("booking");
        QCOMPARE(bookings.size(), std::size_t(1));
        const Json& booked = *bookings.front();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument. The devices are the first two in service: d0 is passed over and d3 isn't
        // needed.
        QVERIFY((booked.at("devices") == Json{"d1", "d2"}));
        QVERIFY(flag(booked, "autoAssigned"));
        // The test never asks for a group; the flag comes with booking two devices for two people.
        QVERIFY(flag(booked, "isGroup"));
        QCOMPARE(localDateTime(date(text(booked, "start"))), QDateTime(tomorrow, QTime(18, 0)));
        // The record keeps the name of the cashier, not the id "cashier".
        QCOMPARE(text(booked, "createdBy"), std::string("منى"));

        // Today shows nothing; the day picker finds it tomorrow.
        counter.redraw();
        QVERIFY(counter.page()->rows().empty());
        // The day picker on the page takes its answer from the same dialog as the booking did, so
        // it too is answered in advance.
        DatePickerDialog::answerNextWith(tomorrow);
        counter.page()->findChild<DayPicker*>()->dayButton()->click();
        // The chosen day lives in the shared state and not in the page, so the test waits for it
        // there and then redraws.
        QTRY_COMPARE(counter.state().reportDay(), tomorrow);
        counter.redraw();
        BookingRow* row = counter.row(text(booked, "id"));
        QVERIFY(row && row->isVisible());
        QCOMPARE(badgeOf(row), QStringLiteral("قادم"));
        // Both device names begin with PS5, so two matches mean that both devices are listed.
        QCOMPARE(row->findChild<QLabel*>("bookingDevices")->text().count(QStringLiteral("PS5")), qsizetype(2));

        // On the floor the card shows its booking, and starting play there is limited by it.
        counter.show(pages::kDashboard);
        auto* dashboard = qobject_cast<DashboardPage*>(counter.app().currentPage());
        DeviceCard* card = dashboard->board()->card("d1");
        QVERIFY(card->findChild<QWidget*>("cardBookingBox")->isVisible());
        const QString minutes = QString::number(26 * 60); // from 16:00 today to 18:00 tomorrow
        QVERIFY(card->findChild<QLabel*>("cardBookingLead")->text().contains(minutes));
        // Play may start on a booked device, but only for the time left before the booking: the
        // notice must give the same 1560 minutes as the card.
        card->findChild<QPushButton*>("cardStartButton")->click();
        QPointer<StartSessionDialog> start = counter.dialog<StartSessionDialog>();
        QVERIFY(start);
        QLabel* notice = start->findChild<QLabel*>("bookingNotice");
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("أقصى مدة متاحة للأجهزة المختارة: ") + minutes +
                                     QStringLiteral(" دقيقة بسبب الحجز القادم."));
        // Leaves without starting play; the test is about the limit and needs no session.
        start->reject();
    }

    void aBookingIsConfirmedArrivesPlaysAndEnds() {
        Counter counter(bookedShop);
        counter.show(pages::kBookings);
        // Every status of the day, by start time: the cancelled one first, greyed, without actions.
        QCOMPARE(counter.page()->rows().size(), std::size_t(2));
        QCOMPARE(counter.page()->rows().front()->bookingId(), std::string("b0"));
        BookingRow* cancelled = counter.row("b0");
        QVERIFY(!cancelled->startButton()->isVisible());
        QVERIFY(!cancelled->menuButton()->isVisible());
        QVERIFY(cancelled->statusBadge()->colour() != counter.row("b1")->statusBadge()->colour());

        // This pointer is used to the end of the test, across several redraws, which works only
        // because rows are updated and not rebuilt.
        BookingRow* row = counter.row("b1");
        QCOMPARE(row->findChild<QLabel*>("bookingSlot")->text(), QStringLiteral("03/05 • ١٦:٣٠ — ١٨:٠٠"));
        // The entry is triggered directly, without opening the menu. The store is checked first
        // and the badge after a redraw, since the badge follows the stored status.
        row->menuEntry(QStringLiteral("مؤكد"))->trigger();
        QTRY_COMPARE(text(*counter.store().find("b1"), "status"), std::string("مؤكد"));
        counter.redraw();
        QCOMPARE(counter.row("b1"), row); // the row is updated in place
        QCOMPARE(badgeOf(row), QStringLiteral("مؤكد"));
        row->menuEntry(QStringLiteral("وصل العميل"))->trigger();
        QTRY_COMPARE(text(*counter.store().find("b1"), "status"), std::string("وصل العميل"));
        counter.redraw();
        QCOMPARE(badgeOf(row), QStringLiteral("وصل العميل"));

        // It is still 16:00, half an hour before the booked start: a customer who has arrived can
        // begin early.
        row->startButton()->click();
        QPointer<StartSessionDialog> start = counter.dialog<StartSessionDialog>();
        QVERIFY(start);
        QVERIFY(start->isGroup());
        // The dialog comes filled in from the booking: its devices in their order, its three
        // players, its name, and 90 minutes for 16:30 to 18:00.
        QCOMPARE(start->selected(), (std::vector<std::string>{"d1", "d2"}));
        QCOMPARE(start->people(), 3);
        QCOMPARE(start->minutesInput()->text(), QStringLiteral("90"));
        QCOMPARE(start->nameInput()->text(), QStringLiteral("فريق الخميس"));
        start->submitButton()->click();
        QTRY_VERIFY(!start);
        counter.redraw();
        // Starting play moves the booking on by itself; nothing here sets its status. From this
        // point the row offers neither a start button nor a menu.
        QCOMPARE(badgeOf(row), QStringLiteral("بدأ اللعب"));
        QVERIFY(!row->startButton()->isVisible());
        QVERIFY(!row->menuButton()->isVisible());

        // The two devices of the booking share one session, so a single finish ends the play.
        const std::vector<RecordPtr> sessions = counter.store().openSessions();
        QCOMPARE(sessions.size(), std::size_t(1));
        bool finished = false;
        // finished is captured by reference, so it has to be alive when the completion arrives;
        // the wait below stays in the same scope for that.
        counter.store().finish(text(*sessions.front(), "id")).then([&](const Completion& done) {
            finished = done.succeeded();
        });
        QTRY_VERIFY(finished);
        counter.redraw();
        // The test finishes the session, not the booking, so this shows that the end of play
        // carries over to the booking.
        QCOMPARE(badgeOf(row), QStringLiteral("مكتمل"));
    }

    void reschedulingIntoThePastIsRefusedInTheDialog() {
        Counter counter(bookedShop);
        counter.show(pages::kBookings);
        counter.row("b1")->menuEntry(QStringLiteral("تعديل الموعد والمدة"))->trigger();
        QPointer<RescheduleDialog> dialog = counter.dialog<RescheduleDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->minutesInput()->text(), QStringLiteral("90"));
        // The dialog opens on the booking's own start, 16:30, which is 30 minutes after the shop's
        // 16:00.
        QCOMPARE(dialog->startButton()->start(), counter.now().addSecs(30 * 60));
        // 15:00 on the same day: a valid time that is already over. The start button accepts it,
        // and the refusal comes only on submitting.
        const QDateTime anHourAgo = counter.now().addSecs(-3600);
        DatePickerDialog::answerNextWith(anHourAgo.date());
        TimePickerDialog::answerNextWith(anHourAgo.time());
        dialog->startButton()->button()->click();
        QTRY_COMPARE(dialog->startButton()->start(), anHourAgo);
        // Selecting the text first makes the typed 45 replace the 90 instead of joining it.
        dialog->minutesInput()->lineEdit()->selectAll();
        typeText(dialog->minutesInput()->lineEdit(), QStringLiteral("45"));
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("الحجز أو الموعد الجديد غير صالح"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->minutesInput()->text(), QStringLiteral("45")); // what was typed stays
        // The refused start must not have reached the record, or the floor would show a booking in
        // the past.
        QCOMPARE(text(*counter.store().find("b1"), "start"), std::string("2026-03-05T16:30:00.000Z"));

        // Corrected to a later hour, the same dialog saves.
        const QDateTime later = counter.now().addSecs(2 * 3600);
        DatePickerDialog::answerNextWith(later.date());
        TimePickerDialog::answerNextWith(later.time());
        dialog->startButton()->button()->click();
        QTRY_COMPARE(dialog->startButton()->start(), later);
        // Enter saves, though the start button, which opened the pickers, has the focus.
        QVERIFY(dialog->startButton()->button()->hasFocus());
        QTest::keyClick(dialog->startButton()->button(), Qt::Key_Return);
        QTRY_VERIFY(!dialog);
        const Json& moved = *counter.store().find("b1");
        // The length is taken from the stored stamps. A start of 18:00 with 45 minutes must end at
        // 18:45; had the old end of 18:00 stayed, the length would be zero.
        const auto length =
            std::chrono::duration_cast<std::chrono::minutes>(date(text(moved, "end")) - date(text(moved, "start")));
        QCOMPARE(qint64(length.count()), qint64(45));
    }

    void withoutTheCancelRightCancellingIsRefused() {
        Counter counter(bookedShop, "cashier");
        counter.show(pages::kBookings);
        BookingRow* row = counter.row("b1");
        // The menu itself is open to the cashier; only the entry for cancelling is switched off.
        QVERIFY(row->menuEntry(QStringLiteral("مؤكد"))->isEnabled());
        QAction* cancel = row->menuEntry(QStringLiteral("إلغاء الحجز"));
        QVERIFY(cancel && !cancel->isEnabled());
        // The store refuses it all the same, and the refusal reaches the counter as a message bar.
        counter.state().act([&counter] { return counter.store().bookingStatus("b1", "ملغي"); });
        // The message bar appears once the refusal has come back, so the search is repeated until
        // it finds one. The inner parentheses mark the assignment as meant.
        Toast* toast = nullptr;
        QTRY_VERIFY((toast = counter.app().findChild<Toast*>()));
        QCOMPARE(toast->text(), QStringLiteral("ليس لديك صلاحية لهذه العملية"));
        QCOMPARE(text(*counter.store().find("b1"), "status"), std::string("قادم"));
    }

    void aManualBookingKeepsTheOrderTheDevicesWereChosenAndARefusalStaysInTheDialog() {
        Counter counter(seedShop);
        // Opens the dialog through the state, without going to the bookings page first.
        counter.state().openNewBooking();
        QPointer<BookingDialog> dialog = counter.dialog<BookingDialog>();
        QVERIFY(dialog);
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("سلمى"));
        // Clicked against the order of their numbers, so a list sorted anywhere on the way to the
        // store would come out as d1, d3 and fail.
        QTest::mouseClick(dialog->deviceTile("d3"), Qt::LeftButton);
        QTest::mouseClick(dialog->deviceTile("d1"), Qt::LeftButton);
        QCOMPARE(dialog->chosen(), (std::vector<std::string>{"d3", "d1"}));
        // One person on two devices is refused, and the choices stay.
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("أكمل بيانات الحجز واختر موعدًا قادمًا وعدد لاعبين مناسبًا"));
        QVERIFY(dialog->deviceTile("d3")->isChecked());
        // The second person is the only change between the refusal and the success. The start was
        // never touched, so the time the dialog proposes is acceptable as it stands.
        dialog->peopleCounter()->findChild<QToolButton*>("counterIncrease")->click();
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        QVERIFY((counter.store().all("booking").front()->at("devices") == Json{"d3", "d1"}));
        QVERIFY(!flag(*counter.store().all("booking").front(), "autoAssigned"));
    }
};

KORVANTA_GUI_TEST_MAIN(BookingsPageTest)
#include "bookings_page_test.moc"
