// The floor board through the window: the waiting queue numbered by arrival with its statuses,
// the notice naming the next waiting player when a console frees, the controllers' status chips,
// hour credits read in hours and minutes, and the buttons each right opens.
#include "core/record.h"
#include "core/stamp.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/local_zone.h"
#include "support/shell_fixture.h"
#include "ui/pages/operations/controller_card.h"
#include "ui/pages/operations/controller_dialog.h"
#include "ui/pages/operations/credit_card.h"
#include "ui/pages/operations/credit_dialog.h"
#include "ui/pages/operations/floor_counter.h"
#include "ui/pages/operations/operations_page.h"
#include "ui/pages/operations/queue_card.h"
#include "ui/pages/operations/queue_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/session_alerts_presenter.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/counter_selector.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/toast.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;

namespace {

// One PS5 and one out-of-service PS5, so a free PS5 is news; the owner and a floor hand who may
// only keep the queue. The clock stands at 16:00 on 5 March 2026.
void seedFloor(storage::Transaction& t) {
    // The standard staff go in first; the floor hand is added beside them with "queue" as the one
    // permission, which eachButtonNeedsItsOwnRight depends on.
    test::StoreFixture::seedStaff(t);
    t.put("entities", "floor",
          Json{{"id", "floor"}, {"kind", "staff"}, {"name", "منى"}, {"role", "Employee"}, {"permissions", {"queue"}}});
    t.put("entities", "settings",
          Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "صالة النجوم"}, {"time24", true}});
    // Only d1 lacks the maintenance flag, so when a session occupies it no PS5 is left to offer,
    // and finishing that session is the one event that can free a console.
    t.put("entities", "d1", Json{{"id", "d1"}, {"kind", "device"}, {"name", "PS5 1"}, {"type", "PS5"}, {"rate", 6000}});
    t.put("entities", "d2",
          Json{{"id", "d2"},
               {"kind", "device"},
               {"name", "PS5 2"},
               {"type", "PS5"},
               {"rate", 6000},
               {"maintenance", true}});
}

// Builds a record in the shape the store keeps. The status is the Arabic text itself, which the
// badge, the chip and the stored field are all compared against.
Json controller(const std::string& id, const std::string& name, const std::string& status) {
    return {{"id", id}, {"kind", "controller"}, {"name", name}, {"status", status}, {"notes", ""}};
}

// One controller is free and one is charging, so both counters start at 1 and a card moved to a
// third status can be compared with two other colours.
void seedFloorWithControllers(storage::Transaction& t) {
    seedFloor(t);
    t.put("entities", "k2", controller("k2", "2", "متاحة"));
    t.put("entities", "k10", controller("k10", "10", "شحن"));
}

// The shop window opened on the operations page for one user. Each test builds its own, so no
// queue entry, controller or credit carries over from another test.
class Floor {
public:
    // The order matters: the seed runs while the shell is being built, the clock is set before
    // anything is stamped with a time, and the login comes before navigating because the page's
    // buttons depend on the user's rights. The closing redraw puts the page in place before page()
    // is asked for it.
    explicit Floor(const char* user = "owner", const std::function<void(storage::Transaction&)>& seed = seedFloor)
        : shell(seed) {
        shell.shop.clock.set(date("2026-03-05T16:00:00Z"));
        shell.app.resize(1280, 800);
        shell.app.show();
        shell.shop.logIn(user);
        shell.app.state().navigate(pages::kOperations);
        shell.app.redraw();
    }

    ShopStore& store() { return *shell.shop.store; }
    ShopAppState& state() { return shell.app.state(); }
    // Null when the window is showing something other than the operations page, which is why the
    // first test verifies the pointer before using it.
    OperationsPage* page() { return qobject_cast<OperationsPage*>(shell.app.currentPage()); }
    // Hidden dialogs are skipped, because a closed dialog can remain a child of the window until
    // the event loop deletes it. Null means that no dialog of this type is open.
    template <class Dialog> Dialog* dialog() {
        for (Dialog* open : shell.app.findChildren<Dialog*>())
            if (open->isVisible())
                return open;
        return nullptr;
    }
    // A missing toast and a toast without text both read as an empty string, so a test can check
    // for silence with isEmpty() alone.
    QString toastText() {
        Toast* toast = shell.app.findChild<Toast*>();
        return toast ? toast->text() : QString();
    }

    test::ShellFixture shell;
};

// Finds the button by its object name, so renaming it in the widget makes this return null and the
// clicks below would then go through a null pointer.
QToolButton* plusOf(CounterSelector* counter) {
    return counter->findChild<QToolButton*>("counterIncrease");
}

} // namespace

class OperationsPageTest : public QObject {
    Q_OBJECT

private slots:
    // Follows two players from arrival to departure: one enters through the dialog, the other
    // straight through the store, and the page has to show both the same way.
    void queueEntriesAreNumberedByArrivalAndRenumberWhenTheFirstLeaves() {
        // The clock is set in UTC while the card shows local time, so the zone is pinned to make
        // 16:00Z read as 16:00 on every machine. Declared before the window, it also outlives it.
        test::LocalZone utc("UTC0");
        Floor floor;
        OperationsPage* page = floor.page();
        QVERIFY(page);
        QVERIFY(page->noQueuePanel()->isVisibleTo(page));

        page->queueButton()->click();
        // QPointer turns null when the dialog is destroyed, which is how the test later sees that
        // a submission was accepted and the dialog has gone.
        QPointer<QueueDialog> dialog = floor.dialog<QueueDialog>();
        QVERIFY(dialog);
        // Submitting with no name has to leave the dialog open with its message, since the same
        // dialog is filled in and submitted again below.
        dialog->submit();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("أدخل الاسم وعدد اللاعبين"));
        test::typeText(dialog->nameInput()->lineEdit(), QStringLiteral("حسن"));
        QToolButton* plus = plusOf(dialog->players());
        // Forty clicks are more than the limit allows, so the surplus ones must do nothing rather
        // than wrap round or raise the count.
        for (int i = 0; i < 40; ++i)
            plus->click();
        QCOMPARE(dialog->players()->valueText(), QStringLiteral("32 لاعبين")); // the dialog stops at 32
        dialog->submit();
        QTRY_VERIFY(!dialog);
        // The second player arrives at 16:03 against 16:00 for the first, so the order by arrival
        // leaves no tie.
        floor.shell.shop.clock.advance(std::chrono::minutes(3));
        QVERIFY(floor.store().addQueue({.deviceType = "PS5", .name = "ليلى", .players = 1}).succeeded());

        // The page follows the store through the event loop, so the size is polled first; indexing
        // the cards before it reaches 2 would read past the end.
        QTRY_COMPARE(page->queueCards().size(), std::size_t{2});
        QueueCard* first = page->queueCards()[0];
        QueueCard* second = page->queueCards()[1];
        QCOMPARE(first->nameLabel()->text(), QStringLiteral("حسن"));
        QCOMPARE(first->placeLabel()->text(), QStringLiteral("1"));
        QCOMPARE(second->placeLabel()->text(), QStringLiteral("2"));
        QCOMPARE(first->playersBadge()->text(), QStringLiteral("32 لاعبين"));
        QCOMPARE(first->typeBadge()->text(), QStringLiteral("PS5"));
        QCOMPARE(first->statusBadge()->text(), QStringLiteral("منتظر"));
        // The shop is seeded with time24, so the hour reads 16 and not 4, in Arabic digits.
        QCOMPARE(first->arrivalLabel()->text(), isolated(QStringLiteral("١٦:٠٠")));
        QCOMPARE(page->waitingCounter()->valueLabel()->text(), QStringLiteral("2"));

        // Called: highlighted, still first; set back to waiting, it keeps its place.
        const QColor waitingColour = first->statusBadge()->colour();
        // The entry is looked up by its full text, emoji included.
        first->menuEntry(QStringLiteral("📣 تم النداء"))->trigger();
        QTRY_VERIFY(first->isCalled());
        QCOMPARE(first->statusBadge()->text(), QStringLiteral("تم النداء"));
        QVERIFY(first->statusBadge()->colour() != waitingColour);
        // This change bypasses the card's own menu, so it also shows that the card follows a
        // status set elsewhere.
        QVERIFY(floor.store().queueStatus(first->entryId(), "منتظر").succeeded());
        QTRY_VERIFY(!first->isCalled());
        // Compares pointers, not names: the card is updated in place across status changes, which
        // keeps the first and second pointers usable.
        QCOMPARE(page->queueCards()[0], first);

        // Leaving removes the entry from the page, so the first pointer must not be used after
        // this. The second card survives and its place goes from 2 to 1.
        first->menuEntry(QStringLiteral("غادر الانتظار"))->trigger();
        QTRY_COMPARE(page->queueCards().size(), std::size_t{1});
        QCOMPARE(page->queueCards()[0], second);
        QCOMPARE(second->placeLabel()->text(), QStringLiteral("1"));
        QCOMPARE(page->waitingCounter()->valueLabel()->text(), QStringLiteral("1"));
    }

    // Drives the alert by hand: the same tick is run once while the console is busy and once after
    // it is freed, and only the second may raise a toast.
    void aFreedConsoleRaisesTheNoticeNamingTheNextWaitingPlayer() {
        Floor floor;
        SessionAlertsPresenter presenter(floor.state(), nullptr);
        // The callback holds the presenter by reference, so a tick may run only while the
        // presenter is in scope.
        floor.state().setAlertTick([&presenter] { presenter.tick(); });
        QVERIFY(floor.store().startSession({.devices = {{"d1", 1}}, .minutes = 60, .name = "أحمد"}).succeeded());
        // The Xbox player arrives a minute before the PS5 player, so naming the first in the whole
        // queue would give the wrong name; the notice has to match the console's type first.
        QVERIFY(floor.store().addQueue({.deviceType = "Xbox", .name = "سامي", .players = 1}).succeeded());
        floor.shell.shop.clock.advance(std::chrono::minutes(1));
        QVERIFY(floor.store().addQueue({.deviceType = "PS5", .name = "حسن", .players = 2}).succeeded());
        floor.state().tick();
        QVERIFY(floor.toastText().isEmpty()); // the only PS5 in service is playing

        // A session is finished by its group id, which is read from the leg on d1. It has to be
        // read now, while d1 still has a leg to dereference.
        const std::string session = text(*floor.store().legFor("d1"), "group");
        QVERIFY(floor.store().finish(session).succeeded());
        floor.state().tick();
        QTRY_COMPARE(floor.toastText(), QStringLiteral("PS5 1 متاح الآن • الدور على حسن"));
    }

    // A chip click is checked in four places: the badge, the chips, the counters and the stored
    // record.
    void aControllerChipChangesItsStatusAndColour() {
        Floor floor("owner", seedFloorWithControllers);
        OperationsPage* page = floor.page();
        QCOMPARE(page->controllerCards().size(), std::size_t{2});
        // Plain text order: "10" before "2".
        QCOMPARE(page->controllerCards()[0]->nameLabel()->text(), QStringLiteral("10"));
        ControllerCard* two = page->controllerCards()[1];
        QCOMPARE(two->statusBadge()->text(), QStringLiteral("متاحة"));
        QVERIFY(two->chip(QStringLiteral("متاحة"))->isChecked());
        QCOMPARE(page->freeControllersCounter()->valueLabel()->text(), QStringLiteral("1"));
        QCOMPARE(page->chargingCounter()->valueLabel()->text(), QStringLiteral("1"));

        // Kept before the click, because the same badge object takes the new colour afterwards.
        const QColor free = two->statusBadge()->colour();
        two->chip(QStringLiteral("مستخدمة"))->click();
        QTRY_COMPARE(two->statusBadge()->text(), QStringLiteral("مستخدمة"));
        QVERIFY(two->statusBadge()->colour() != free);
        QVERIFY(two->statusBadge()->colour() != page->controllerCards()[0]->statusBadge()->colour()); // charging
        QVERIFY(two->chip(QStringLiteral("مستخدمة"))->isChecked());
        QVERIFY(!two->chip(QStringLiteral("متاحة"))->isChecked());
        // The card is still the same object, so the pointer taken before the click remains good.
        QCOMPARE(page->controllerCards()[1], two);
        // This was the only free controller, so the counter drops from 1 to 0.
        QCOMPARE(page->freeControllersCounter()->valueLabel()->text(), QStringLiteral("0"));
        QCOMPARE(text(*floor.store().find("k2"), "status"), std::string("مستخدمة"));

        page->controllerButton()->click();
        QPointer<ControllerDialog> dialog = floor.dialog<ControllerDialog>();
        QVERIFY(dialog);
        // The name "3" sorts after "10" and "2" as text, which puts the new card at index 2.
        test::typeText(dialog->nameInput()->lineEdit(), QStringLiteral("3"));
        QVERIFY(test::choose(dialog->statusInput(), QStringLiteral("عطل")));
        dialog->submit();
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(page->controllerCards().size(), std::size_t{3});
        QCOMPARE(page->controllerCards()[2]->statusBadge()->text(), QStringLiteral("عطل"));
    }

    // Credit belongs to a customer, so the button is tried first with none saved and again after
    // one is added.
    void creditReadsInHoursAndMinutesAndNeedsACustomerFirst() {
        Floor floor;
        OperationsPage* page = floor.page();
        QVERIFY(!page->creditSection()->isVisibleTo(page));
        page->creditButton()->click();
        QTRY_COMPARE(floor.toastText(), QStringLiteral("أضف العميل أولًا من صفحة العملاء"));
        QVERIFY(!floor.dialog<CreditDialog>());

        QVERIFY(floor.store().saveCustomer("يوسف", "0100", "").succeeded());
        page->creditButton()->click();
        QPointer<CreditDialog> dialog = floor.dialog<CreditDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->customerInput()->comboBox()->currentText(), QStringLiteral("يوسف • 0100"));
        QCOMPARE(dialog->hoursInput()->text(), QStringLiteral("1"));
        // Zero gives nothing, 0.008 hours is 0.48 of a minute, the third is a word and not a
        // number, and 1667 hours is 100,020 minutes. The dialog must stay open through all four,
        // because the accepted value goes into the same one.
        for (const char* refused : {"0", "0.008", "ساعة", "1667"}) {
            dialog->hoursInput()->setText(QString::fromUtf8(refused));
            dialog->submit();
            QTRY_COMPARE(dialog->errorText(), QStringLiteral("العميل أو عدد الساعات غير صالح"));
        }
        // 1.5 hours is 90 minutes, which the card reads as 1 hour and 30 minutes.
        dialog->hoursInput()->setText(QStringLiteral("1.5"));
        dialog->submit();
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(page->creditCards().size(), std::size_t{1});
        QVERIFY(page->creditSection()->isVisibleTo(page));
        QCOMPARE(page->creditCards()[0]->balanceLabel()->text(), QStringLiteral("1 س و30 د"));
        QCOMPARE(page->creditCustomersCounter()->valueLabel()->text(), QStringLiteral("1"));
        // The balance is passed in minutes: 120 is exactly 2 hours, and the minutes part is left
        // out when it is zero.
        QCOMPARE(CreditCard::balanceText(120), QStringLiteral("2 س"));
    }

    // The floor hand holds the queue right alone, so the page opens for them but the other buttons
    // and the controller chips are disabled.
    void eachButtonNeedsItsOwnRight() {
        Floor floor("floor", seedFloorWithControllers);
        OperationsPage* page = floor.page();
        QVERIFY(page->queueButton()->isEnabled());
        QVERIFY(!page->controllerButton()->isEnabled());
        QVERIFY(!page->creditButton()->isEnabled());
        QVERIFY(!page->controllerCards()[0]->chip(QStringLiteral("متاحة"))->isEnabled());
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be
// included here, after the class.
KORVANTA_GUI_TEST_MAIN(OperationsPageTest)
#include "operations_page_test.moc"
