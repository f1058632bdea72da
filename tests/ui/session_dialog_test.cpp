// Running a session from the window: the live session dialog opened from the floor and from the
// alerts, extending and setting the time, moving to another console, changing the players, the
// actions a staff user is given, adding a device to a group and splitting the bill.
#include "session_window.h"

#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "ui/dialogs/session_end_dialog.h"
#include "ui/sessions/change_players_dialog.h"
#include "ui/sessions/extend_dialog.h"
#include "ui/sessions/order_list.h"
#include "ui/sessions/split_dialog.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/sessions/transfer_dialog.h"
#include "ui/shell/session_alerts_presenter.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/chip_row.h"
#include "ui/widgets/clock_face.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"
#include "ui/widgets/toggle_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;
using test::Lounge;
using test::pushButton;

namespace {

// Finds the label by its object name, so the same helper serves the session, extend, transfer and
// split dialogs.
QString dialogSubtitle(QWidget* dialog) {
    return dialog->findChild<QLabel*>("dialogSubtitle")->text();
}

// Replaces what the field holds with the typed text, as a cashier selecting it and typing does.
void retype(TextField* field, const QString& typed) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    test::typeText(field->lineEdit(), typed);
}

// Formats the moment through the window's own state and wraps it with isolated(), as the dialog's
// lines do, so expected texts do not depend on the machine's zone or on the clock format.
QString at(Lounge& lounge, const char* utc) {
    return isolated(lounge.state().time(date(utc)));
}

} // namespace

// Tests build their own Lounge, whose clock starts at 16:00 UTC, so stored ends and amounts can be
// worked out from the minutes each test lets pass.
class SessionDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Compares the card's address and the keyboard focus before and after the clock moves. A
    // dialog that rebuilt its cards could show the same texts and still lose both.
    void theDialogFromTheCardFollowsTheClockWithoutBeingRebuilt() {
        Lounge lounge;
        lounge.start({.devices = {{"d1", 1}}, .minutes = 60, .name = "أحمد"});
        // A QPointer turns null when the dialog is destroyed, which is how the end of this test
        // sees that Escape closed it.
        QPointer<SessionDialog> dialog = lounge.openFromCard("d1");
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), QStringLiteral("أحمد"));
        QCOMPARE(dialogSubtitle(dialog),
                 QStringLiteral("جلسة فردية • بدأت ") + at(lounge, "2026-03-05T16:00:00Z") + QStringLiteral(" • سارة"));
        QCOMPARE(dialog->legCards().size(), std::size_t{1});
        LegCard* card = dialog->legCards().front();
        QCOMPARE(card->deviceName()->text(), QStringLiteral("PS5 1"));
        QCOMPARE(card->badge()->text(), QStringLiteral("قيد اللعب"));
        // No time has passed since the start, so the clock and the total both begin at zero.
        QCOMPARE(card->clock()->text(), QStringLiteral("00:00:00"));
        QCOMPARE(card->line()->text(), QStringLiteral("1 لاعبين • بدأت ") + at(lounge, "2026-03-05T16:00:00Z"));
        QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("0 ج.م"));
        // An individual session takes no other device; the owner may do everything else.
        QVERIFY(!dialog->addDeviceButton()->isVisibleTo(dialog));
        QVERIFY(dialog->finishButton()->isVisibleTo(dialog));
        QVERIFY(!dialog->undoButton()->isVisibleTo(dialog));
        for (QPushButton* action : {card->extendButton(), card->transferButton(), card->editButton(),
                                    card->playersButton(), card->finishButton()})
            QVERIFY2(action->isVisibleTo(card), qPrintable(action->objectName()));

        // The focus is put on a card's button before time passes, as a witness: had the button
        // been replaced, the focus would be gone with it.
        card->transferButton()->setFocus();
        QTRY_VERIFY(card->transferButton()->hasFocus());
        lounge.pass(std::chrono::minutes(5) + std::chrono::seconds(2));
        // The same card object now shows the new time, so it was updated in place.
        QCOMPARE(dialog->legCards().front(), card);
        QCOMPARE(card->clock()->text(), QStringLiteral("00:05:02"));
        QCOMPARE(card->amount()->text(), QStringLiteral("6 ج.م")); // six started minutes at 60 an hour
        QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("6 ج.م"));
        QVERIFY(card->transferButton()->hasFocus());

        // Asking again brings the same dialog forward rather than a second one.
        lounge.state().openSession(QString::fromStdString(dialog->sessionId()));
        // The session is asked for by its id, and the count stays at one dialog.
        QCOMPARE(lounge.app().findChildren<SessionDialog*>().size(), 1);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
    }

    // Extending counts from the planned end, while editing counts from the start. The stored end
    // is checked after each step: 17:00, then 17:30 after 30 more, 16:45 after setting 45, and
    // 17:00 again after 15 more.
    void extendingBy30MovesTheEndAndEditingSetsTheWholeLength() {
        Lounge lounge;
        lounge.start({.devices = {{"d1", 1}}, .minutes = 60});
        const std::string leg = lounge.runningLegOn("d1");
        SessionDialog* session = lounge.openFromCard("d1");
        // Cards are found by leg id, so this lookup still works when a leg moves to another
        // device.
        LegCard* card = session->legCard(leg);

        card->extendButton()->click();
        QPointer<ExtendDialog> extend = lounge.dialog<ExtendDialog>();
        QVERIFY(extend);
        QCOMPARE(extend->windowTitle(), QStringLiteral("وقت إضافي، لعب أكثر"));
        QCOMPARE(dialogSubtitle(extend), QStringLiteral("PS5 1 • إضافة إلى موعد النهاية الحالي"));
        // The dialog opens with 30 filled in and the matching chip checked; field and chips are
        // kept in step from here on.
        QCOMPARE(extend->minutesInput()->text(), QStringLiteral("30"));
        QVERIFY(extend->minuteChips()->chip(QStringLiteral("30"))->isChecked());
        QCOMPARE(extend->minuteChips()->chip(QStringLiteral("15"))->text(), QStringLiteral("+15 دقيقة"));
        QTRY_VERIFY(extend->minutesInput()->lineEdit()->hasFocus());

        // An extension whose end could never be written back is refused; the dialog keeps it.
        retype(extend->minutesInput(), QStringLiteral("5000000000"));
        // A typed number that differs from the chip unchecks it.
        QVERIFY(!extend->minuteChips()->chip(QStringLiteral("30"))->isChecked());
        QTest::keyClick(extend->minutesInput()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(extend->errorText(), QStringLiteral("أدخل مدة تمديد صحيحة"));
        QCOMPARE(extend->minutesInput()->text(), QStringLiteral("5000000000"));
        // The refusal left the stored end where it was, 60 minutes after 16:00.
        QCOMPARE(text(*lounge.store().find(leg), "end"), std::string("2026-03-05T17:00:00.000Z"));

        // Choosing a chip writes its minutes into the field, replacing the refused number, so the
        // next Return submits 30.
        extend->minuteChips()->chip(QStringLiteral("30"))->click();
        QCOMPARE(extend->minutesInput()->text(), QStringLiteral("30"));
        QTest::keyClick(extend->minutesInput()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!extend);
        // The old end of 17:00 plus 30 minutes.
        QCOMPARE(text(*lounge.store().find(leg), "end"), std::string("2026-03-05T17:30:00.000Z"));
        QCOMPARE(session->legCard(leg), card); // the open dialog kept its card

        card->editButton()->click();
        QPointer<ExtendDialog> edit = lounge.dialog<ExtendDialog>();
        QCOMPARE(edit->windowTitle(), QStringLiteral("تعديل مدة الجلسة"));
        QCOMPARE(edit->submitButton()->text(), QStringLiteral("تأكيد التعديل"));
        // Editing sets a whole length, so the chips that add minutes are not offered.
        QVERIFY(!edit->minuteChips());
        QCOMPARE(edit->minutesInput()->text(), QStringLiteral("90")); // the whole length so far
        retype(edit->minutesInput(), QStringLiteral("45"));
        QTest::keyClick(edit->minutesInput()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!edit);
        // 45 minutes from the start at 16:00, not from the end at 17:30; an edit can therefore
        // shorten a session.
        QCOMPARE(text(*lounge.store().find(leg), "end"), std::string("2026-03-05T16:45:00.000Z"));

        // The card's "تمديد" on the floor opens the same dialog for the running leg.
        lounge.app().redraw();
        pushButton(lounge.card("d1"), "cardExtendButton")->click();
        QPointer<ExtendDialog> fromCard = lounge.dialog<ExtendDialog>();
        // Confirms that the floor's button opens the extending form and not the editing one, which
        // uses the same class.
        QVERIFY(fromCard && !fromCard->isEdit());
        fromCard->minuteChips()->chip(QStringLiteral("15"))->click();
        fromCard->submitButton()->click();
        QTRY_VERIFY(!fromCard);
        // The edited end of 16:45 plus 15 minutes.
        QCOMPARE(text(*lounge.store().find(leg), "end"), std::string("2026-03-05T17:00:00.000Z"));
    }

    // A transfer keeps the leg and changes its device, so the leg id, the session and the card in
    // the open dialog all carry over. That differs from changing the players, which closes one leg
    // and starts another.
    void transferOffersOnlyFreeDevicesAndRefusesWithoutAChoice() {
        Lounge lounge;
        const std::string session = lounge.start({.devices = {{"d1", 1}}, .minutes = 60});
        // Occupies d3, which leaves d2 as the one device of the four that can be offered.
        lounge.start({.devices = {{"d3", 1}}, .minutes = 60});
        const std::string leg = lounge.runningLegOn("d1");
        SessionDialog* dialog = lounge.openFromCard("d1");
        dialog->legCard(leg)->transferButton()->click();
        QPointer<TransferDialog> transfer = lounge.dialog<TransferDialog>();
        QVERIFY(transfer);
        QCOMPARE(dialogSubtitle(transfer), QStringLiteral("سيُحتفظ بوقت البداية وسعر الجلسة الأصلي."));
        QVERIFY(transfer->deviceRow("d2"));
        for (const char* notOffered : {"d1", "d3", "d4"}) // its own, one in play, one out of service
            QVERIFY2(!transfer->deviceRow(notOffered), notOffered);
        // Nothing is chosen in advance, even with a single device on offer, so submitting at once
        // is refused inside the dialog.
        QVERIFY(!transfer->deviceRow("d2")->isChecked());

        transfer->submitButton()->click();
        QCOMPARE(transfer->errorText(), QStringLiteral("اختر الجهاز الجديد"));
        transfer->deviceRow("d2")->click();
        QVERIFY(transfer->deviceRow("d2")->isChecked());
        transfer->deviceRow("d2")->click(); // choosing it again keeps it chosen
        QCOMPARE(transfer->chosen(), std::string("d2"));
        QTest::keyClick(transfer, Qt::Key_Return);
        QTRY_VERIFY(!transfer);

        // The very same leg id now runs on d2, still in its session.
        QCOMPARE(lounge.runningLegOn("d2"), leg);
        QCOMPARE(text(*lounge.store().find(leg), "group"), session);
        // The open dialog's card shows the new device without being opened again.
        QCOMPARE(dialog->legCard(leg)->deviceName()->text(), QStringLiteral("PS5 2"));
        // The floor is redrawn before its card is read, to show d1 as free again.
        lounge.app().redraw();
        QCOMPARE(lounge.card("d1")->findChild<Badge*>("cardBadge")->text(), QStringLiteral("متاح"));
    }

    // The price per minute changes with the number of players, so the time already played has to
    // be settled at the old rate. The store closes the first leg at the change and continues it
    // with a second one.
    void twoPlayersToFourCloseTheLegAndContinueItAtTheFourPlayerRate() {
        Lounge lounge;
        // Billing by player is saved before the start, so the leg is stored with the rate for two:
        // 2 × 9000 = 18000.
        QVERIFY(lounge.store().saveSettings(Json{{"billing", "player"}}).succeeded());
        lounge.start({.devices = {{"d2", 2}}, .minutes = 60});
        const std::string first = lounge.runningLegOn("d2");
        QCOMPARE(integerOr(*lounge.store().find(first), "rate", 0), std::int64_t{18000}); // 90 a head
        lounge.pass(std::chrono::minutes(10));
        SessionDialog* dialog = lounge.openFromCard("d2");
        dialog->legCard(first)->playersButton()->click();
        QPointer<ChangePlayersDialog> players = lounge.dialog<ChangePlayersDialog>();
        QVERIFY(players);
        QCOMPARE(players->number()->text(), QStringLiteral("2"));
        QCOMPARE(players->findChild<QLabel*>("previousPlayers")->text(), QStringLiteral("2"));
        QCOMPARE(players->findChild<QLabel*>("changeStarts")->text(), QStringLiteral("الآن"));
        QCOMPARE(players->submitButton()->text(), QStringLiteral("تطبيق من الآن"));
        // The same number is refused by the store, and the dialog stays.
        players->submitButton()->click();
        QTRY_COMPARE(players->errorText(), QStringLiteral("عدد اللاعبين أو الجلسة غير صالح"));
        // Two presses take the counter from 2 to 4; nothing is applied until Return.
        players->increaseButton()->click();
        players->increaseButton()->click();
        QCOMPARE(players->number()->text(), QStringLiteral("4"));
        QTest::keyClick(players, Qt::Key_Return);
        QTRY_VERIFY(!players);

        const Json closed = *lounge.store().find(first);
        QCOMPARE(text(closed, "closed"), std::string("2026-03-05T16:10:00.000Z"));
        // 18000 × 10 / 60 = 3000, which the card shows as 30.
        QCOMPARE(integerOr(closed, "total", 0), std::int64_t{3000}); // ten minutes at 180 an hour
        QVERIFY(flag(closed, "playerChange"));
        const std::string next = lounge.runningLegOn("d2");
        const Json continued = *lounge.store().find(next);
        QCOMPARE(integerOr(continued, "players", 0), std::int64_t{4});
        // Four players at 9000 each.
        QCOMPARE(integerOr(continued, "rate", 0), std::int64_t{36000});
        QCOMPARE(text(continued, "continuedFrom"), first);
        // The planned end of 17:00 carries over, so changing the players gives no extra time and
        // takes none away.
        QCOMPARE(text(continued, "end"), text(closed, "end"));

        // The dialog shows both parts: the first finished at its price, the second running.
        QCOMPARE(dialog->legCards().size(), std::size_t{2});
        LegCard* old = dialog->legCard(first);
        QCOMPARE(old->badge()->text(), QStringLiteral("منتهية"));
        QCOMPARE(old->line()->text(), QStringLiteral("2 لاعبين • بدأت ") + at(lounge, "2026-03-05T16:00:00Z") +
                                          QStringLiteral(" • انتهت ") + at(lounge, "2026-03-05T16:10:00Z"));
        // A closed leg stays listed in the session but can no longer be finished.
        QVERIFY(!old->finishButton()->isVisibleTo(old));
        LegCard* now = dialog->legCard(next);
        QCOMPARE(now->badge()->text(), QStringLiteral("قيد اللعب"));
        lounge.pass(std::chrono::minutes(5));
        // Five more minutes pass, yet the closed leg stays at its settled 30; only the running one
        // grows, to 36000 × 5 / 60 = 3000.
        QCOMPARE(old->amount()->text(), QStringLiteral("30 ج.م"));
        QCOMPARE(now->amount()->text(), QStringLiteral("30 ج.م")); // five minutes at 360 an hour
        QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("60 ج.م"));

        // The counter stays within 1 and 16.
        now->playersButton()->click();
        QPointer<ChangePlayersDialog> bounds = lounge.dialog<ChangePlayersDialog>();
        // Twenty presses from 4 would reach 24. The button disables itself at 16, and click() on a
        // disabled button does nothing.
        for (int i = 0; i < 20; ++i)
            bounds->increaseButton()->click();
        QCOMPARE(bounds->players(), 16);
        QVERIFY(!bounds->increaseButton()->isEnabled());
        // Twenty presses down from 16 would go below zero, but the counter stops at 1 in the same
        // way.
        for (int i = 0; i < 20; ++i)
            bounds->decreaseButton()->click();
        QCOMPARE(bounds->players(), 1);
        QVERIFY(!bounds->decreaseButton()->isEnabled());
        QVERIFY(bounds->increaseButton()->isEnabled());
        // Closed without submitting, so the number on the counter is not applied to the leg.
        bounds->reject();
    }

    // Runs one group past three users and compares the whole set of buttons, so an action shown
    // without its right fails just as a missing one does.
    void aStaffUserIsGivenOnlyTheActionsOfTheirRights() {
        // Each row names the card buttons a user should see, by object name, then whether adding a
        // device and finishing the whole session are offered. The manager is expected to see none
        // of these.
        const struct {
            const char* user;
            std::vector<const char*> shown;
            bool addDevice;
            bool finish;
        } cases[] = {
            {"cashier", {"legExtendButton", "legFinishButton"}, true, true},
            {"manager", {}, false, false},
            {"owner",
             {"legExtendButton", "legTransferButton", "legEditButton", "legPlayersButton", "legFinishButton"},
             true,
             true},
        };
        for (const auto& c : cases) {
            // A fresh lounge for each user keeps the running group of one case out of the next.
            Lounge lounge(c.user);
            // Started by the owner, so that every user finds the same group running.
            lounge.shell.shop.logIn("owner");
            lounge.start({.devices = {{"d1", 2}}, .isGroup = true, .minutes = 60, .name = "الأبطال"});
            lounge.shell.shop.logIn(c.user);
            lounge.app().redraw();
            SessionDialog* dialog = lounge.openFromCard("d1");
            LegCard* card = dialog->legCards().front();
            // Goes through all five actions and not just the expected ones, so that the hidden
            // buttons are checked too.
            for (const char* action :
                 {"legExtendButton", "legTransferButton", "legEditButton", "legPlayersButton", "legFinishButton"}) {
                const bool expected = std::find_if(c.shown.begin(), c.shown.end(), [&](const char* shown) {
                                          // QByteArray compares the characters; two const char
                                          // pointers would compare their addresses.
                                          return QByteArray(shown) == action;
                                      }) != c.shown.end();
                QVERIFY2(pushButton(card, action)->isVisibleTo(card) == expected,
                         qPrintable(QString::fromLatin1(c.user) + " " + action));
            }
            QCOMPARE(dialog->addDeviceButton()->isVisibleTo(dialog), c.addDevice);
            QCOMPARE(dialog->finishButton()->isVisibleTo(dialog), c.finish);
            // Splitting is offered to all three, including the manager, as it only calculates and
            // records nothing.
            QVERIFY(dialog->splitButton()->isVisibleTo(dialog));
        }
    }

    // Adding to a group uses the start dialog under another title. The new leg must join the
    // existing session, and the first card must stay the same object at the front of the list.
    void aDeviceAddedToTheGroupGetsItsOwnCardBesideTheKeptOne() {
        Lounge lounge;
        const std::string session =
            lounge.start({.devices = {{"d1", 2}}, .isGroup = true, .minutes = 60, .name = "الأبطال"});
        SessionDialog* dialog = lounge.openFromCard("d1");
        LegCard* first = dialog->legCards().front();
        dialog->addDeviceButton()->click();
        QPointer<StartSessionDialog> add = lounge.dialog<StartSessionDialog>();
        QCOMPARE(add->windowTitle(), QStringLiteral("إضافة جهاز للمجموعة"));
        // Only the device is chosen here; the other fields keep what the dialog filled in.
        add->deviceRow("d3")->click();
        add->submitButton()->click();
        QTRY_VERIFY(!add);
        // The leg on d3 belongs to the session that was already open, so no second session was
        // started.
        QCOMPARE(text(*lounge.store().legFor("d3"), "group"), session);
        QCOMPARE(dialog->legCards().size(), std::size_t{2});
        QCOMPARE(dialog->legCards().front(), first);
        QCOMPARE(dialog->legCards().back()->deviceName()->text(), QStringLiteral("PS5 3"));
        // isVisible() also requires the dialog itself to be on screen, so a card that was created
        // but left hidden would fail.
        QVERIFY(dialog->legCards().back()->isVisible());
    }

    // A cancelled order stays in the list, struck through with its reason and worth nothing, so
    // the record remains while the totals drop.
    void anOrderIsCancelledWithItsReasonAndLeavesTheTotal() {
        Lounge lounge("owner", test::seedLoungeWithTea);
        const std::string session = lounge.start({.devices = {{"d1", 1}}, .minutes = 60});
        // Two orders of the same tea at 10 each stay separate rows, worth 20 and 10. Cancelling
        // the first can then be told apart from clearing the whole list.
        QVERIFY(lounge.store().addOrder(session, "tea", 2, "").succeeded());
        QVERIFY(lounge.store().addOrder(session, "tea", 1, "").succeeded());
        // The first order for the session is the one of two teas, which the row's title confirms
        // below.
        const std::string order = text(*lounge.store().ordersFor(session).front(), "id");
        SessionDialog* dialog = lounge.openFromCard("d1");
        OrderList* orders = dialog->orderList();
        QVERIFY(orders->isVisibleTo(dialog));
        QWidget* row = orders->row(order);
        QCOMPARE(row->findChild<QLabel*>("orderTitle")->text(), QStringLiteral("2 × شاي"));
        QCOMPARE(row->findChild<QLabel*>("orderSubtitle")->text(),
                 isolated(QStringLiteral("10 ج.م")) + QStringLiteral(" للوحدة • سارة"));
        QCOMPARE(row->findChild<QLabel*>("orderValue")->text(), QStringLiteral("20 ج.م"));
        QCOMPARE(orders->totalLabel()->text(), QStringLiteral("إجمالي الطلبات: ") + isolated(QStringLiteral("30 ج.م")));
        // No time has passed, so play costs nothing yet and the session's total equals the orders'
        // 30.
        QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("30 ج.م"));

        row->findChild<QToolButton*>("cancelOrderButton")->click();
        QPointer<StandardDialog> cancel = lounge.app().findChild<StandardDialog*>("cancelOrderDialog");
        QVERIFY(cancel);
        auto* reason = cancel->findChild<TextField*>("cancelReasonInput");
        // The reason field takes the focus by itself, so typing can start at once; QTRY allows for
        // the focus arriving through the event loop.
        QTRY_VERIFY(reason->lineEdit()->hasFocus());
        // Three letters are refused as too unclear a reason, and the dialog stays open.
        test::typeText(reason->lineEdit(), QStringLiteral("خطأ"));
        QTest::keyClick(reason->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(cancel->errorText(), QStringLiteral("الطلب غير صالح أو سبب الإلغاء غير واضح"));
        // The refused text is still in the field, so this continues it, and the reason shown later
        // is the two pieces joined.
        test::typeText(reason->lineEdit(), QStringLiteral(" في الطلب"));
        QTest::keyClick(reason->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!cancel);

        // The row is looked up again, because the one held from before the cancelling may have
        // been replaced.
        row = orders->row(order);
        QVERIFY(row->findChild<QLabel*>("orderTitle")->font().strikeOut());
        QCOMPARE(row->findChild<QLabel*>("orderSubtitle")->text(), QStringLiteral("ملغي: خطأ في الطلب"));
        QCOMPARE(row->findChild<QLabel*>("orderValue")->text(), QStringLiteral("0 ج.م"));
        QVERIFY(!row->findChild<QToolButton*>("cancelOrderButton"));
        // 30 less the cancelled 20; the session's total falls by the same amount.
        QCOMPARE(orders->totalLabel()->text(), QStringLiteral("إجمالي الطلبات: ") + isolated(QStringLiteral("10 ج.م")));
        QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("10 ج.م"));

        // A cashier without the right to cancel sees the orders but no cancel button.
        lounge.shell.shop.logIn("cashier");
        lounge.app().redraw();
        // The owner's dialog is closed first, because asking for a session that is already open
        // brings the same dialog forward.
        dialog->reject();
        SessionDialog* asCashier = lounge.openFromCard("d1");
        QVERIFY(asCashier->orderList()->isVisibleTo(asCashier));
        QVERIFY(asCashier->orderList()->findChildren<QToolButton*>("cancelOrderButton").isEmpty());
    }

    // The split dialog works out its result as the text changes, without a submit, so each case is
    // typed and read back at once.
    void theBillIsSplitEquallyOrCheckedAgainstAmountsTypedByHand() {
        Lounge lounge;
        lounge.start({.devices = {{"d1", 1}}, .minutes = 120});
        // 6000 × 100 / 60 = 10000, a round bill that divides by 4 but not by 3.
        lounge.pass(std::chrono::minutes(100)); // 100 at 60 an hour
        SessionDialog* dialog = lounge.openFromCard("d1");
        QCOMPARE(dialog->totalLabel()->text(), QStringLiteral("100 ج.م"));
        // Counted before the split dialog opens and compared at the end, to show that using it
        // adds no activity.
        const std::size_t activities = lounge.store().all("activity").size();
        dialog->splitButton()->click();
        QPointer<SplitDialog> split = lounge.dialog<SplitDialog>();
        QVERIFY(split);
        QCOMPARE(dialogSubtitle(split), QStringLiteral("الإجمالي ") + isolated(QStringLiteral("100 ج.م")) +
                                            QStringLiteral(" • أداة حساب فقط"));
        QCOMPARE(split->peopleInput()->text(), QStringLiteral("2"));
        // For 3 people, 33.33 × 3 = 99.99, so one piastre is left over and goes on one person's
        // share. For 4 the bill divides evenly and the second line is dropped. Zero and a letter
        // both give the request for a valid number.
        const struct {
            const char* people;
            QString result;
        } shares[] = {
            {"3", isolated(QStringLiteral("33.33 ج.م")) + QStringLiteral(" لكل شخص\nوأضف قرشًا إلى حصة 1 أشخاص")},
            {"4", isolated(QStringLiteral("25 ج.م")) + QStringLiteral(" لكل شخص")},
            {"0", QStringLiteral("أدخل عددًا صحيحًا")},
            {"x", QStringLiteral("أدخل عددًا صحيحًا")},
        };
        for (const auto& share : shares) {
            retype(split->peopleInput(), QString::fromLatin1(share.people));
            QCOMPARE(split->result()->text(), share.result);
        }

        // Switching to amounts by hand swaps the two inputs, so just one of them is visible at a
        // time.
        split->manualSwitch()->toggle()->click();
        QVERIFY(split->amountsInput()->isVisibleTo(split));
        QVERIFY(!split->peopleInput()->isVisibleTo(split));
        // Mixes the Latin and the Arabic comma, as both are accepted between amounts. 40 + 35.5 +
        // 24.5 = 100, so nothing remains and the result takes the accent tone.
        test::typeText(split->amountsInput()->lineEdit(), QStringLiteral("40, 35.5، 24.5"));
        QCOMPARE(split->result()->text(), QStringLiteral("المتبقي: ") + isolated(QStringLiteral("0 ج.م")));
        QVERIFY(theme::toneOf(split->result()) == theme::Tone::Accent);
        // A word among the amounts counts for nothing: only the 40 is taken off, 60 remains and
        // the tone turns to a warning.
        retype(split->amountsInput(), QStringLiteral("40، شاي"));
        QCOMPARE(split->result()->text(), QStringLiteral("المتبقي: ") + isolated(QStringLiteral("60 ج.م")));
        QVERIFY(theme::toneOf(split->result()) == theme::Tone::Warning);
        QCOMPARE(lounge.store().all("activity").size(), activities); // a calculator: nothing is recorded
        split->reject();
    }

    // An end that was acknowledged in the dialog still stands in the bell's list, and its row
    // leads to the session it belongs to rather than to the other one running.
    void theEndDialogThenTheBellThenTheAlertRowOpenThatSessionsDialog() {
        Lounge lounge;
        SessionAlertsPresenter alerts(lounge.state(), nullptr);
        // Lets the lounge run the presenter as its clock moves, so pass() below brings up the end
        // dialog without a direct call to tick().
        lounge.state().setAlertTick([&alerts] { alerts.tick(); });
        // This session has 29 minutes left when the other ends, and must not appear among the
        // alerts.
        lounge.start({.devices = {{"d1", 1}}, .minutes = 60});
        const std::string session = lounge.start({.devices = {{"d2", 1}}, .minutes = 30, .name = "سباق"});

        // One minute past the end of the session on d2.
        lounge.pass(std::chrono::minutes(31));
        QPointer<SessionEndDialog> ended = alerts.openDialog();
        QVERIFY(ended);
        ended->acknowledgeButton()->click();
        QTRY_VERIFY(!ended);

        lounge.app().findChild<QAbstractButton*>("alertsBell")->click();
        auto* list = lounge.app().findChild<StandardDialog*>("alertsDialog");
        QVERIFY(list);
        const auto rows = list->findChildren<ListRow*>("alertRow");
        // A single row, for d2 alone.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->titleLabel()->text(), QStringLiteral("PS5 2"));
        rows[0]->click();
        SessionDialog* dialog = lounge.dialog<SessionDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->sessionId(), session);
        QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), QStringLiteral("سباق"));
        // The clock counts the time played and runs on past the 30 minutes booked.
        QCOMPARE(dialog->legCards().front()->clock()->text(), QStringLiteral("00:31:00"));
        // The callback holds a reference to alerts, which is destroyed before lounge because it
        // was declared after it. Clearing it here keeps the lounge from being left with a dangling
        // reference.
        lounge.state().setAlertTick({});
    }
};

KORVANTA_GUI_TEST_MAIN(SessionDialogTest)
#include "session_dialog_test.moc"
