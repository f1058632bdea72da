// The devices page and the device dialog: the rates as typed, the games, the switches, the rights
// that gate a rate change, and archiving with its confirmation.
#include "core/record.h"
#include "core/stamp.h"
#include "domain/store_values.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/shell_fixture.h"
#include "ui/dialogs/standard_dialog.h"
#include "ui/pages/devices/device_dialog.h"
#include "ui/pages/devices/device_row.h"
#include "ui/pages/devices/devices_page.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/toggle_switch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;
using test::typeText;

namespace {

// Opens the devices page over a small seeded shop, edits, adds and archives devices through its
// dialogs, and checks both the dialogs' texts and the records that result. The window helper seeds
// the store, logs a user in, goes to the page and draws it, in that order. A test then finds a row
// by device id, presses one of its buttons and works the dialog that opens. A submitted dialog
// either closes, with the change in the store, or stays open with a refusal. Rates are typed as
// decimal amounts and stored in hundredths, so 80.5 is 8050.
void seedShop(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    // May manage devices but not change prices.
    t.put(
        "entities", "keeper",
        Json{{"id", "keeper"}, {"kind", "staff"}, {"name", "حسن"}, {"role", "Employee"}, {"permissions", {"devices"}}});
    // The zero for PS5 and the 2500 for PC give the two cases of choosing a type. Simulator is
    // left out of the types on purpose, since d2 has it.
    t.put("entities", "settings",
          Json{{"id", "settings"},
               {"kind", "settings"},
               {"deviceTypes", {"PS5", "PC"}},
               {"typePrices", {{"PC", 2500}, {"PS5", 0}}}});
    // Two of the rates are unusual: 8050 needs its decimal shown, and the null group rate has to
    // appear as an empty field, not as 0.
    t.put("entities", "d1",
          Json{{"id", "d1"},
               {"kind", "device"},
               {"name", "PS5 1"},
               {"type", "PS5"},
               {"rate", 6000},
               {"multiplayerRate", 8050},
               {"groupRate", nullptr},
               {"vip", true},
               {"maintenance", false},
               {"notes", ""},
               {"games", {"FIFA 25", "Tekken 8"}}});
    t.put("entities", "d2",
          Json{{"id", "d2"}, {"kind", "device"}, {"name", "Racing"}, {"type", "Simulator"}, {"rate", 9000}});
    // This coming booking is what keeps d2 from being archived.
    t.put("entities", "b1",
          Json{{"id", "b1"},
               {"kind", "booking"},
               {"name", "سلمى"},
               {"devices", {"d2"}},
               {"start", "2026-03-05T20:00:00.000Z"},
               {"end", "2026-03-05T21:00:00.000Z"},
               {"players", 2},
               {"status", "مؤكد"}});
}

class DevicesWindow {
public:
    explicit DevicesWindow(const char* user) : shell(seedShop) {
        shell.app.resize(1280, 800);
        shell.app.show();
        shell.shop.logIn(user);
        // The page is opened after the login, so it is first drawn with that user's rights.
        shell.app.state().navigate(pages::kDevices);
        shell.app.redraw();
    }

    DevicesPage* page() { return qobject_cast<DevicesPage*>(shell.app.currentPage()); }
    // Searches the rows the page has now and gives null if the device is not listed. The tests ask
    // again after a redraw instead of keeping a row.
    DeviceRow* row(const char* id) {
        for (DeviceRow* row : page()->rows())
            if (row->deviceId() == id)
                return row;
        return nullptr;
    }
    // The device must be listed and its row must have the button, since neither is checked. The
    // dialog returned belongs to the window, so tests that close it hold it in a QPointer.
    DeviceDialog* edit(const char* id) {
        row(id)->findChild<QToolButton*>("editDeviceButton")->click();
        return shell.app.findChild<DeviceDialog*>();
    }
    // The id must be in the store. An archived device is still found here, as the last test relies
    // on.
    const Json& device(const char* id) { return *shell.shop.store->find(id); }

    test::ShellFixture shell;
};

} // namespace

class DevicesPageTest : public QObject {
    Q_OBJECT

private slots:
    void eachDeviceIsListedWithItsRateAndLiveState() {
        DevicesWindow window("owner");
        QCOMPARE(window.page()->rows().size(), std::size_t{2});
        DeviceRow* vip = window.row("d1");
        QCOMPARE(vip->findChild<QLabel*>("deviceRowName")->text(), QStringLiteral("PS5 1"));
        // The type and the VIP mark are each wrapped for direction, so that Latin words keep their
        // place within the Arabic line. The rate of 6000 reads as 60.
        QCOMPARE(vip->findChild<QLabel*>("deviceRowDetails")->text(),
                 isolated(QStringLiteral("PS5")) + QStringLiteral(" • ") + isolated(QStringLiteral("VIP")) +
                     QStringLiteral(" • 60 ج.م / ساعة"));
        QCOMPARE(vip->findChild<Badge*>("deviceRowState")->text(), QStringLiteral("متاح"));
        QVERIFY(vip->findChild<QToolButton*>("editDeviceButton")->isVisible());
        QVERIFY(!window.page()->findChild<EmptyPanel*>("noDevicesPanel")->isVisible());

        // Nothing to manage without the right: no buttons at all.
        window.shell.shop.logIn("manager");
        window.shell.app.redraw();
        QVERIFY(!window.row("d1")->findChild<QToolButton*>("editDeviceButton")->isVisible());
        QVERIFY(!window.row("d1")->findChild<QToolButton*>("archiveDeviceButton")->isVisible());
        QVERIFY(!window.page()->findChild<QPushButton*>("addDeviceButton")->isEnabled());
    }

    void theDialogOpensWithTheStoredValuesAndSavesEdits() {
        DevicesWindow window("owner");
        QPointer<DeviceDialog> dialog = window.edit("d1");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("إعدادات الجهاز"));
        QCOMPARE(dialog->submitButton()->text(), QStringLiteral("حفظ التعديلات"));
        QCOMPARE(dialog->rateInput()->text(), QStringLiteral("60.0"));
        QCOMPARE(dialog->multiplayerRateInput()->text(), QStringLiteral("80.5"));
        QCOMPARE(dialog->groupRateInput()->text(), QString());
        QCOMPARE(dialog->gamesInput()->text(), QStringLiteral("FIFA 25، Tekken 8"));
        QVERIFY(dialog->vipSwitch()->isOn());
        // The first input has the focus; Tab leaves the last one for the button.
        QTRY_VERIFY(dialog->nameInput()->lineEdit()->hasFocus());
        dialog->notesInput()->plainTextEdit()->setFocus();
        // In a plain text edit Tab would normally put a tab into the text. Here it has to move on
        // to the button, or the keyboard could not leave the notes.
        QTest::keyClick(dialog->notesInput()->plainTextEdit(), Qt::Key_Tab);
        QVERIFY(dialog->submitButton()->hasFocus());
        // Choosing a type never touches an existing device's rates.
        QVERIFY(test::choose(dialog->typeInput(), QStringLiteral("PC")));
        // PC has a configured price of 2500, so a filled-in price would have read 25.0.
        QCOMPARE(dialog->rateInput()->text(), QStringLiteral("60.0"));

        // Games split on commas of both kinds and line breaks, trimmed, repeats and blanks dropped.
        dialog->gamesInput()->setText(QStringLiteral("GTA V، FIFA 25,\n\n  Forza ,GTA V"));
        dialog->maintenanceSwitch()->toggle()->click();
        dialog->groupRateInput()->setText(QStringLiteral("45"));
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        const Json& saved = window.device("d1");
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QVERIFY(saved.at("games") == (Json{"GTA V", "FIFA 25", "Forza"}));
        QCOMPARE(text(saved, "type"), std::string("PC"));
        QVERIFY(flag(saved, "maintenance"));
        QCOMPARE(integerOr(saved, "groupRate", 0), std::int64_t{4500});
        // The multiplayer rate was not edited, so this shows that 8050 survives being displayed as
        // 80.5 and read back.
        QCOMPARE(integerOr(saved, "multiplayerRate", 0), std::int64_t{8050});
    }

    void aDeviceOfAnUnlistedTypeKeepsItAsAChoice() {
        DevicesWindow window("owner");
        DeviceDialog* dialog = window.edit("d2");
        QComboBox* types = dialog->typeInput()->comboBox();
        // The two configured types plus the device's own, added at the end. Without that entry the
        // list could not show what the device is, and saving could change its type.
        QCOMPARE(types->count(), 3);
        QCOMPARE(types->itemText(2), QStringLiteral("Simulator"));
        QCOMPARE(types->currentText(), QStringLiteral("Simulator"));
    }

    void theRatesAreCheckedAsTypedAndRefusalsStayInTheDialog() {
        DevicesWindow window("owner");
        window.page()->findChild<QPushButton*>("addDeviceButton")->click();
        QPointer<DeviceDialog> dialog = window.shell.app.findChild<DeviceDialog*>();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("إضافة جهاز للصالة"));
        typeText(dialog->nameInput()->lineEdit(), QStringLiteral("PS5 3"));
        // A type whose configured price is 0 leaves the rate as it was.
        dialog->rateInput()->setText(QStringLiteral("55"));
        QVERIFY(test::choose(dialog->typeInput(), QStringLiteral("PS5")));
        QCOMPARE(dialog->rateInput()->text(), QStringLiteral("55"));
        // A price above zero does replace what was typed: 55 gives way to 2500, written as 25.0.
        QVERIFY(test::choose(dialog->typeInput(), QStringLiteral("PC")));
        QCOMPARE(dialog->rateInput()->text(), QStringLiteral("25.0"));

        // An empty multiplayer or group rate is allowed and gets no refusal, but a zero or a word
        // in either is refused. The hourly rate has to be a number above zero.
        const struct {
            const char* rate;
            const char* multiplayer;
            const char* group;
            const char* refusal;
        } cases[] = {
            {"abc", "", "", "أدخل سعر الساعة بصورة صحيحة"},   {"0", "", "", "أدخل سعر الساعة بصورة صحيحة"},
            {"25", "0", "", "سعر Multiplayer غير صالح"},      {"25", "", "0", "سعر اللعب الجماعي غير صالح"},
            {"25", "", "كثير", "سعر اللعب الجماعي غير صالح"},
        };
        // The same dialog is used throughout, so all three rates are set each time and a bad value
        // from one case cannot cause the refusal in the next.
        for (const auto& c : cases) {
            dialog->rateInput()->setText(QString::fromUtf8(c.rate));
            dialog->multiplayerRateInput()->setText(QString::fromUtf8(c.multiplayer));
            dialog->groupRateInput()->setText(QString::fromUtf8(c.group));
            dialog->submitButton()->click();
            QTRY_COMPARE(dialog->errorText(), QString::fromUtf8(c.refusal));
            QCOMPARE(dialog->nameInput()->text(), QStringLiteral("PS5 3"));
        }
        // Still the two seeded devices, so no refused attempt was saved.
        QCOMPARE(devices(*window.shell.shop.store).size(), std::size_t{2});

        dialog->groupRateInput()->clear();
        // Half a hundredth must round up, giving 101. As a binary floating-point number 1.005 lies
        // slightly below its written value, and multiplying and rounding that would give 100.
        dialog->rateInput()->setText(QStringLiteral("1.005"));
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        const RecordPtr added = devices(*window.shell.shop.store).back();
        QCOMPARE(integerOr(*added, "rate", 0), std::int64_t{101});
        // A cleared rate is stored as null, which keeps no group rate apart from a rate of zero.
        QVERIFY(added->at("groupRate").is_null());
    }

    void changingARateNeedsThePricesRightButCreatingDoesNot() {
        DevicesWindow window("keeper");
        QPointer<DeviceDialog> dialog = window.edit("d1");
        dialog->rateInput()->setText(QStringLiteral("70"));
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("تعديل السعر يحتاج صلاحية الأسعار"));
        // Clearing the multiplayer rate is a rate change too.
        dialog->rateInput()->setText(QStringLiteral("60.0"));
        dialog->multiplayerRateInput()->clear();
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("تعديل السعر يحتاج صلاحية الأسعار"));
        // Renaming alone is allowed.
        dialog->multiplayerRateInput()->setText(QStringLiteral("80.5"));
        dialog->nameInput()->setText(QStringLiteral("PS5 VIP"));
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(text(window.device("d1"), "name"), std::string("PS5 VIP"));
        QCOMPARE(integerOr(window.device("d1"), "rate", 0), std::int64_t{6000});
    }

    // The refusal comes on confirming, not on opening: the question appears for a booked device
    // too, and stays open with the reason. It then has to be closed by hand before the next one is
    // tried.
    void archivingAsksFirstAndABookedDeviceStays() {
        DevicesWindow window("owner");
        window.row("d2")->findChild<QToolButton*>("archiveDeviceButton")->click();
        QPointer<StandardDialog> confirm = window.shell.app.findChild<StandardDialog*>("archiveDeviceDialog");
        QVERIFY(confirm);
        QCOMPARE(confirm->windowTitle(), QStringLiteral("أرشفة الجهاز"));
        QCOMPARE(confirm->findChild<QLabel*>("dialogSubtitle")->text(),
                 QStringLiteral("Racing • يظل سجل الجلسات محفوظًا."));
        QCOMPARE(confirm->submitButton()->text(), QStringLiteral("تأكيد الأرشفة"));
        confirm->submitButton()->click();
        QTRY_COMPARE(confirm->errorText(), QStringLiteral("الجهاز مرتبط بجلسة أو حجز"));
        QVERIFY(!flag(window.device("d2"), "deleted"));
        confirm->reject();
        QTRY_VERIFY(!confirm);

        window.row("d1")->findChild<QToolButton*>("archiveDeviceButton")->click();
        confirm = window.shell.app.findChild<StandardDialog*>("archiveDeviceDialog");
        confirm->submitButton()->click();
        QTRY_VERIFY(!confirm);
        // Archiving marks the record and keeps it, so it can still be read here while the page
        // stops listing it.
        QVERIFY(flag(window.device("d1"), "deleted"));
        window.shell.app.redraw();
        QCOMPARE(window.page()->rows().size(), std::size_t{1});
    }
};

// As in the other test program, the moc output is included here because the test class is declared
// in this source file.
KORVANTA_GUI_TEST_MAIN(DevicesPageTest)
#include "devices_page_test.moc"
