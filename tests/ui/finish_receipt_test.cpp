// Closing play from the window: finishing one device and then the last, the receipt preview that
// follows, undoing a finish within its two minutes, printing the receipt (setting the printer up
// on the way) and the printer setup's own rules.
#include "domain/store_values.h"
#include "session_window.h"

#include "services/printing/bluetooth_connector.h"
#include "services/printing/paper_format.h"
#include "services/printing/printed_lines.h"
#include "support/fake_printer.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/local_zone.h"
#include "ui/printing/printer_setup_dialog.h"
#include "ui/printing/receipt_preview_dialog.h"
#include "ui/sessions/finish_dialog.h"
#include "ui/sessions/order_list.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"

#include <QBluetoothLocalDevice>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace korvanta;
using namespace korvanta::ui;
using test::Lounge;
using test::pushButton;

namespace {

// The preview's rows as "label | value", without the marks that keep numbers in their place.
QStringList previewRows(ReceiptPreviewDialog* preview) {
    QStringList rows;
    for (QWidget* row : preview->paper()->findChildren<QWidget*>("receiptRow")) {
        QString line = row->findChild<QLabel*>("receiptRowLabel")->text() + QStringLiteral(" | ") +
                       row->findChild<QLabel*>("receiptRowValue")->text();
        // U+2068 and U+2069 are the invisible Unicode isolate marks around numbers. Left in, they
        // would make a row differ from an expected text that looks the same.
        line.remove(QChar(0x2068)).remove(QChar(0x2069));
        rows << line;
    }
    return rows;
}

QString paperText(ReceiptPreviewDialog* preview, const char* name) {
    return preview->paper()->findChild<QLabel*>(name)->text();
}

// Finishes the whole session of the device from its session dialog and returns the preview that
// opens after it.
ReceiptPreviewDialog* finishFromTheDialog(Lounge& lounge, const char* deviceId) {
    // The session dialog is not closed here, so callers can look it up again once they have
    // dismissed the preview.
    SessionDialog* dialog = lounge.openFromCard(deviceId);
    dialog->finishButton()->click();
    FinishDialog* finish = lounge.dialog<FinishDialog>();
    finish->submitButton()->click();
    // The caller checks what comes back: none when the preview never opened.
    static_cast<void>(QTest::qWaitFor([&] { return lounge.dialog<ReceiptPreviewDialog>() != nullptr; }, 2000));
    return lounge.dialog<ReceiptPreviewDialog>();
}

// The printer setting expected after the setup has saved it. Paper 58 is what the dialog starts
// with, as the test that compares against this never touches the paper field.
Json networkPrinter(quint16 port) {
    return Json{{"type", "network"}, {"host", "127.0.0.1"}, {"port", port}, {"paper", 58}};
}

} // namespace

class FinishReceiptTest : public QObject {
    Q_OBJECT

private slots:
    void finishingOneDeviceFreesItsCardAndTheLastOneClosesTheBillAndOpensTheReceipt() {
        // In this POSIX notation the sign is reversed: -3 means three hours ahead of UTC, so a
        // bill closed at 16:40 UTC prints as 19:40.
        const test::LocalZone zone("<+03>-3"); // the shop's wall clock is three hours ahead of UTC
        Lounge lounge("owner", test::seedLoungeWithTea);
        const std::string session =
            lounge.start({.devices = {{"d1", 2}, {"d2", 1}}, .isGroup = true, .minutes = 60, .name = "فريق أحمد"});
        QVERIFY(lounge.store().addOrder(session, "tea", 2, "").succeeded());
        // Both ids are taken while the legs still run, since the first is needed to find its card
        // in the dialog after that leg has finished.
        const std::string first = lounge.runningLegOn("d1"), second = lounge.runningLegOn("d2");
        lounge.pass(std::chrono::minutes(30));

        SessionDialog* dialog = lounge.openFromCard("d1");
        QVERIFY(dialog->orderList()->isVisibleTo(dialog));
        // The button on the leg's own card is used here, not the one for the session, so the
        // dialog that opens carries a leg id as long as another device is running.
        dialog->legCard(first)->finishButton()->click();
        QPointer<FinishDialog> one = lounge.dialog<FinishDialog>();
        QVERIFY(one);
        QCOMPARE(one->legId(), std::optional<std::string>(first));
        QCOMPARE(one->legAmounts().size(), std::size_t{1});
        // Thirty minutes on d1 cost 30, and the two teas are left out. The amount is compared with
        // its isolate marks, because a label's raw text contains them.
        QCOMPARE(one->totalLabel()->text(), QStringLiteral("الإجمالي الحالي: ") + isolated(QStringLiteral("30 ج.م")));
        QVERIFY(!one->findChild<OrderList*>()); // the orders stay on the group's bill
        // Return has to submit just as the button does. The QPointer turns null when the dialog is
        // deleted, which is what the next line waits for.
        QTest::keyClick(one, Qt::Key_Return);
        QTRY_VERIFY(!one);

        lounge.app().redraw();
        QCOMPARE(lounge.card("d1")->findChild<Badge*>("cardBadge")->text(), QStringLiteral("متاح"));
        // The session must stay open while d2 is still running, even though one of its legs is
        // finished.
        QVERIFY(!has(*lounge.store().find(session), "closed"));
        QCOMPARE(dialog->legCard(first)->badge()->text(), QStringLiteral("منتهية"));
        QVERIFY(!lounge.dialog<ReceiptPreviewDialog>());

        // The last running device finishes the whole session: both legs, the orders and the total.
        lounge.pass(std::chrono::minutes(10));
        // The same kind of button as before, but no other leg is running now, so the dialog has no
        // leg id and covers the whole session.
        dialog->legCard(second)->finishButton()->click();
        QPointer<FinishDialog> last = lounge.dialog<FinishDialog>();
        QVERIFY(!last->legId());
        QCOMPARE(last->legAmounts().size(), std::size_t{2});
        QVERIFY(last->findChild<OrderList*>()->isVisibleTo(last));
        // The first leg stays at the 30 it had when it finished, although ten more minutes have
        // passed. The second has run 40 minutes for 40, and two teas at 10 add 20, which makes 90.
        QCOMPARE(last->totalLabel()->text(), QStringLiteral("الإجمالي الحالي: ") + isolated(QStringLiteral("90 ج.م")));
        last->submitButton()->click();
        QTRY_VERIFY(!last);

        QPointer<ReceiptPreviewDialog> preview = lounge.dialog<ReceiptPreviewDialog>();
        QVERIFY(preview);
        QCOMPARE(preview->submitButton()->text(), QStringLiteral("طباعة الوصل"));
        QCOMPARE(paperText(preview, "receiptShop"), QStringLiteral("صالة النجوم"));
        QCOMPARE(paperText(preview, "receiptHeading"), QStringLiteral("وصل حساب"));
        // The rows come in the order customer, date, legs, orders and total. The date is the
        // closing time: play began at 19:00 local and 40 minutes passed before the last finish.
        QCOMPARE(previewRows(preview),
                 (QStringList{"العميل | فريق أحمد", "التاريخ | 2026/03/05  19:40", "PS5 1 • 00:30:00 | 30 ج.م",
                              "PS5 2 • 00:40:00 | 40 ج.م", "شاي × 2 | 20 ج.م", "الإجمالي | 90 ج.م"}));
        QCOMPARE(paperText(preview, "receiptStaff"), QStringLiteral("الموظف: سارة"));
        QVERIFY(has(*lounge.store().find(session), "closed"));
        // Behind it the session shows finished: no finish, but an undo.
        QVERIFY(!dialog->finishButton()->isVisibleTo(dialog));
        QVERIFY(dialog->undoButton()->isVisibleTo(dialog));
    }

    void undoWorksAt100SecondsAfterTheFinishAndIsGoneAt121() {
        Lounge lounge;
        const std::string session = lounge.start({.devices = {{"d1", 1}}, .minutes = 60});
        lounge.pass(std::chrono::minutes(30));
        QPointer<ReceiptPreviewDialog> preview = finishFromTheDialog(lounge, "d1");
        QVERIFY(preview);
        // Only the preview is dismissed. The session dialog opened by the helper is still there
        // and is the one that offers the undo.
        preview->reject();
        SessionDialog* dialog = lounge.dialog<SessionDialog>();

        lounge.pass(std::chrono::seconds(100));
        QVERIFY(dialog->undoButton()->isVisibleTo(dialog));
        dialog->undoButton()->click();
        // The undo must bring back both sides: a running leg on the device and a session record
        // without its closing stamp.
        QTRY_VERIFY(lounge.store().legFor("d1"));
        QVERIFY(!has(*lounge.store().find(session), "closed"));
        QVERIFY(!dialog->undoButton()->isVisibleTo(dialog));
        QVERIFY(dialog->finishButton()->isVisibleTo(dialog));
        QCOMPARE(dialog->legCards().front()->badge()->text(), QStringLiteral("قيد اللعب"));

        // A second finish gets two minutes of its own. Counted from the first one, 100 seconds and
        // then 120 more would already be past the limit.
        dialog->finishButton()->click();
        QPointer<FinishDialog> again = lounge.dialog<FinishDialog>();
        again->submitButton()->click();
        QTRY_VERIFY(!again);
        QTRY_VERIFY(lounge.dialog<ReceiptPreviewDialog>());
        lounge.dialog<ReceiptPreviewDialog>()->reject();
        // The limit itself still counts: at 120 seconds the undo is offered, and one second later
        // it is gone.
        lounge.pass(std::chrono::seconds(120));
        QVERIFY(dialog->undoButton()->isVisibleTo(dialog));
        lounge.pass(std::chrono::seconds(1));
        QVERIFY(!dialog->undoButton()->isVisibleTo(dialog));
    }

    void aStaffUserWithoutTheUndoRightIsNotOfferedIt() {
        Lounge lounge("cashier");
        lounge.start({.devices = {{"d1", 1}}, .minutes = 60});
        lounge.pass(std::chrono::minutes(5));
        QPointer<ReceiptPreviewDialog> preview = finishFromTheDialog(lounge, "d1");
        QVERIFY(preview);
        preview->reject();
        SessionDialog* dialog = lounge.dialog<SessionDialog>();
        // Ten seconds is well inside the two minutes, so it can only be the user's rights that
        // hide the button.
        lounge.pass(std::chrono::seconds(10));
        QVERIFY(!dialog->undoButton()->isVisibleTo(dialog));
    }

    void printingWithoutAPrinterSetsItUpThenPrintsTheTestPageAndTheReceipt() {
        const test::LocalZone zone("<+03>-3");
        Lounge lounge;
        test::FakePrinter printer;
        lounge.start({.devices = {{"d1", 1}}, .minutes = 60});
        lounge.pass(std::chrono::minutes(30));
        QPointer<ReceiptPreviewDialog> preview = finishFromTheDialog(lounge, "d1");
        // With no printer saved, asking to print opens the setup first, and the preview stays open
        // behind it until the receipt has been printed.
        preview->submitButton()->click();

        QPointer<PrinterSetupDialog> setup = lounge.dialog<PrinterSetupDialog>();
        QVERIFY(setup);
        QVERIFY(!setup->isNetwork()); // it always opens on Bluetooth
        QVERIFY(test::choose(setup->methodInput(), QStringLiteral("واي فاي / IP")));
        QVERIFY(setup->hostInput()->isVisibleTo(setup));
        QCOMPARE(setup->portInput()->text(), QStringLiteral("9100"));
        setup->hostInput()->lineEdit()->setFocus();
        test::typeText(setup->hostInput()->lineEdit(), QStringLiteral("127.0.0.1"));
        setup->portInput()->lineEdit()->setFocus();
        // The field already holds 9100, so its text is selected first. Otherwise the typed digits
        // would be added to the old port instead of replacing it.
        setup->portInput()->lineEdit()->selectAll();
        test::typeText(setup->portInput()->lineEdit(), QString::number(printer.port()));
        QTest::keyClick(setup->portInput()->lineEdit(), Qt::Key_Return);
        // Test page and receipt go over a real loopback connection, so both waits get a longer
        // limit than the default.
        QTRY_VERIFY_WITH_TIMEOUT(!setup, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!preview, 5000); // printed: the preview has done its work
        QVERIFY(setting(lounge.store(), "printer") == networkPrinter(printer.port()));

        // One connection is for the test page and one for the receipt. Waiting for the hang-up as
        // well means the received bytes are complete before they are read.
        QTRY_COMPARE(printer.connections, 2);
        QTRY_VERIFY(printer.hungUp);
        const QStringList candidates{"صالة النجوم",   "اختبار طابعة الوصل", "تم الاتصال بالطابعة بنجاح",
                                     "وصل حساب",      "العميل: زائر",       "2026/03/05  19:30",
                                     "PS5 1  30 ج.م", "الإجمالي: 30 ج.م",   "الموظف: سارة"};
        // The expected lines hold two print jobs, each ending in a feed and a full cut: first the
        // test page, then the receipt. The date reads 19:30 because this session was closed after
        // 30 minutes.
        QCOMPARE(test::printedLines(printer.received, candidates, printing::kPaper58.dots),
                 (QStringList{"large: صالة النجوم", "large: اختبار طابعة الوصل", test::separatorOf(32),
                              "normal: تم الاتصال بالطابعة بنجاح", "feed 3", "full cut", "large: صالة النجوم",
                              "large: وصل حساب", test::separatorOf(32), "normal: العميل: زائر",
                              "normal: 2026/03/05  19:30", "normal: PS5 1  30 ج.م", test::separatorOf(32),
                              "large: الإجمالي: 30 ج.م", "normal: الموظف: سارة", "feed 3", "full cut"}));
    }

    void closingTheSetupWithoutAPrinterPrintsNothingAndKeepsThePreview() {
        Lounge lounge;
        lounge.start({.devices = {{"d1", 1}}, .minutes = 60});
        QPointer<ReceiptPreviewDialog> preview = finishFromTheDialog(lounge, "d1");
        preview->submitButton()->click();
        QPointer<PrinterSetupDialog> setup = lounge.dialog<PrinterSetupDialog>();
        QTest::keyClick(setup, Qt::Key_Escape);
        QTRY_VERIFY(!setup);
        // The print request has to end when the setup is closed. A preview left busy could not be
        // used to try again.
        QTRY_VERIFY(!preview->isBusy());
        QVERIFY(preview->isVisible());
        // Closing the setup is a choice and not a failure, so no error text appears.
        QCOMPARE(preview->errorText(), QString());
        QVERIFY(setting(lounge.store(), "printer").is_null());
    }

    void theSetupRefusesWhatCannotBeAPrinterAndKeepsTheChosenBluetoothPrinter() {
        Lounge lounge;
        lounge.state().openPrinterSetup();
        QPointer<PrinterSetupDialog> setup = lounge.dialog<PrinterSetupDialog>();
        QVERIFY(setup->findChild<QLabel*>("bluetoothHint")->isVisibleTo(setup));
        // Submitting on Bluetooth with no printer chosen has to be refused with a message, and the
        // dialog stays open for the steps below.
        setup->submitButton()->click();
        QCOMPARE(setup->errorText(), QStringLiteral("اختر طابعة من القائمة"));

        // A search in progress, then what it found; the chosen printer stays chosen across searches.
        printing::ScanDone reply;
        // The replacement scanner only keeps the callback, so the test decides when a search ends
        // and what it found, without any Bluetooth hardware. Each new search stores a fresh
        // callback, which is why `reply` is called once per click.
        setup->setScanner([&reply](printing::ScanDone done) { reply = std::move(done); });
        setup->searchButton()->click();
        // Nothing has been answered yet, so the dialog must show that it is searching and must not
        // let a second search start.
        QCOMPARE(setup->searchButton()->text(), QStringLiteral("جارِ البحث..."));
        QVERIFY(!setup->searchButton()->isEnabled());
        QVERIFY(!setup->findChild<QLabel*>("bluetoothHint")->isVisibleTo(setup));
        printing::FoundPrinter classic{
            printing::FoundPrinter::Kind::Classic, "TM-P20", "00:11:22:33:44:55", {}, {}, {}};
        // A device without a name or address: its row falls back to a general title and shows the
        // identifier below it.
        printing::FoundPrinter ble{printing::FoundPrinter::Kind::Ble, "", "", "{0b1c}", "", ""};
        reply({classic, ble}, {});
        QCOMPARE(setup->searchButton()->text(), QStringLiteral("بحث عن طابعات البلوتوث المقترنة"));
        QCOMPARE(setup->printerRows().size(), std::size_t{2});
        QCOMPARE(setup->printerRows()[0]->titleLabel()->text(), QStringLiteral("TM-P20"));
        QCOMPARE(setup->printerRows()[0]->subtitleLabel()->text(), QStringLiteral("00:11:22:33:44:55"));
        QCOMPARE(setup->printerRows()[1]->titleLabel()->text(), QStringLiteral("طابعة بدون اسم"));
        QCOMPARE(setup->printerRows()[1]->subtitleLabel()->text(), QStringLiteral("{0b1c}"));
        setup->printerRows()[0]->click();
        setup->searchButton()->click();
        // This search finds only the second device. The chosen one is kept all the same and now
        // stands after the fresh result, so it has moved from row 0 to row 1 and is still checked.
        reply({ble}, {});
        QCOMPARE(setup->printerRows().size(), std::size_t{2});
        QVERIFY(setup->printerRows()[1]->isChecked());
        QCOMPARE(setup->printerRows()[1]->titleLabel()->text(), QStringLiteral("TM-P20"));
        // A failed search tells why and leaves the list as it was.
        setup->searchButton()->click();
        reply({}, printing::noBluetoothAdapterText());
        QCOMPARE(setup->scanMessage()->text(), printing::noBluetoothAdapterText());
        QVERIFY(setup->scanMessage()->isVisibleTo(setup));
        QCOMPARE(setup->printerRows().size(), std::size_t{2});

        // The paper is set before the method is switched back and forth, and the saved record at
        // the end must still say 80.
        QVERIFY(test::choose(setup->paperInput(), QStringLiteral("80 مم")));
        QVERIFY(test::choose(setup->methodInput(), QStringLiteral("واي فاي / IP")));
        const struct {
            const char* host;
            const char* port;
        } refused[] = {{"   ", "9100"}, {"192.168.1.120", "abc"}, {"192.168.1.120", "70000"}, {"192.168.1.120", ""}};
        // A host of spaces only, a port that is not a number, one above the highest TCP port of
        // 65535, and an empty one all get the same message.
        for (const auto& typed : refused) {
            setup->hostInput()->setText(QString::fromUtf8(typed.host));
            setup->portInput()->setText(QString::fromUtf8(typed.port));
            setup->submitButton()->click();
            QCOMPARE(setup->errorText(), QStringLiteral("أدخل عنوان IP صحيحاً ومنفذ الطابعة"));
        }
        // None of the refused attempts may have stored anything, or the wait for a saved printer
        // below would prove nothing.
        QVERIFY(setting(lounge.store(), "printer").is_null());

        // Back on Bluetooth, the chosen printer is saved with the paper, whatever its test page does.
        QVERIFY(test::choose(setup->methodInput(), QStringLiteral("بلوتوث")));
        setup->submitButton()->click();
        QTRY_VERIFY(!setting(lounge.store(), "printer").is_null());
        // Only the Bluetooth details and the paper are saved. The host and port typed earlier must
        // not end up in the record.
        QVERIFY(setting(lounge.store(), "printer") ==
                (Json{{"type", "bluetooth"}, {"name", "TM-P20"}, {"address", "00:11:22:33:44:55"}, {"paper", 80}}));
        // The dialog may close or stay open with the result of its test page, so both endings are
        // accepted. The null check comes first because the QPointer may already be empty.
        QTRY_VERIFY_WITH_TIMEOUT(!setup || !setup->isBusy(), 15000);
        if (setup)
            setup->reject();
    }

    void aSavedNetworkPrinterReopensOnBluetoothWithItsAddressFilledIn() {
        Lounge lounge;
        // The setting is saved without a port, so the 9100 seen below is filled in by the dialog,
        // while host and paper come from the record.
        QVERIFY(lounge.store()
                    .saveSettings(Json{{"printer", {{"type", "network"}, {"host", "10.0.0.7"}, {"paper", 80}}}})
                    .succeeded());
        lounge.state().openPrinterSetup();
        PrinterSetupDialog* setup = lounge.dialog<PrinterSetupDialog>();
        QVERIFY(!setup->isNetwork());
        // Focus arrives through the event loop after the dialog is shown, so it is waited for and
        // not checked at once.
        QTRY_VERIFY(setup->methodInput()->hasFocus());
        QCOMPARE(setup->hostInput()->text(), QStringLiteral("10.0.0.7"));
        QCOMPARE(setup->portInput()->text(), QStringLiteral("9100"));
        QCOMPARE(setup->paperInput()->value().toInt(), 80);
        setup->reject();
    }

    void aMachineWithoutBluetoothSaysSoWhenSearching() {
        // This test runs the real search, with no replacement scanner, so its result depends on
        // the machine and it only makes sense where no adapter exists.
        if (!QBluetoothLocalDevice::allDevices().isEmpty())
            QSKIP("this machine has a Bluetooth adapter");
        Lounge lounge;
        lounge.state().openPrinterSetup();
        PrinterSetupDialog* setup = lounge.dialog<PrinterSetupDialog>();
        setup->searchButton()->click();
        // The search ends in its own time, and the message and the rows are meaningful only after
        // that.
        QTRY_VERIFY_WITH_TIMEOUT(!setup->isSearching(), 15000);
        QVERIFY(setup->scanMessage()->isVisibleTo(setup));
        QCOMPARE(setup->scanMessage()->text(), printing::noBluetoothAdapterText());
        QVERIFY(setup->printerRows().empty());
        setup->reject();
    }

    void aUserWhoMayNotChangeTheSettingsIsRefusedInTheSetup() {
        Lounge lounge("cashier");
        // The address typed below belongs to a listening printer, so a connection attempt would
        // succeed and be counted.
        test::FakePrinter printer;
        lounge.state().openPrinterSetup();
        PrinterSetupDialog* setup = lounge.dialog<PrinterSetupDialog>();
        QVERIFY(test::choose(setup->methodInput(), QStringLiteral("واي فاي / IP")));
        setup->hostInput()->setText(QStringLiteral("127.0.0.1"));
        setup->portInput()->setText(QString::number(printer.port()));
        setup->submitButton()->click();
        QTRY_COMPARE(setup->errorText(), QStringLiteral("ليس لديك صلاحية لهذه العملية"));
        // The refusal has to come before the test page: no connection was made and no setting was
        // stored.
        QCOMPARE(printer.connections, 0);
        QVERIFY(setting(lounge.store(), "printer").is_null());
    }
};

KORVANTA_GUI_TEST_MAIN(FinishReceiptTest)
#include "finish_receipt_test.moc"
