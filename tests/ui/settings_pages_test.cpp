// The owner's settings page and its two dialogs, and the about page: refusals inside the dialogs,
// what a save changes elsewhere in the window (the sidebar, money texts, card times), the printer
// line, the test alert, the version read from the services, and who may see what.
#include "core/record.h"
#include "core/stamp.h"
#include "services/alerts/session_notifications.h"
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/local_zone.h"
#include "support/recording_notifications.h"
#include "support/shell_fixture.h"
#include "ui/dialogs/file_choice.h"
#include "ui/pages/about/about_page.h"
#include "ui/pages/about/developer_contact.h"
#include "ui/pages/settings/identity_dialog.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/settings/shop_settings_dialog.h"
#include "ui/printing/printer_setup_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/toast.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace korvanta;
using namespace korvanta::ui;

namespace {

// A shop without rounding or warning stored, a network printer on 80 mm paper, and one console.
void seedShop(storage::Transaction& t) {
    // The logins used below, "owner" and "manager", depend on this call, as the seed itself adds
    // no staff.
    test::StoreFixture::seedStaff(t);
    // What is left out matters as much as what is stored. The tests check that deviceTypes and
    // logo are absent until a save, and the printer has no port, so the 9100 in its row's text is
    // filled in elsewhere.
    t.put("entities", "settings",
          Json{{"id", "settings"},
               {"kind", "settings"},
               {"shop", "بلاي زون"},
               {"currency", "ج.م"},
               {"printer", {{"type", "network"}, {"host", "192.168.1.50"}, {"paper", 80}}}});
    t.put("entities", "d1",
          Json{{"id", "d1"}, {"kind", "device"}, {"name", "PS5 Pro"}, {"rate", 5000}, {"type", "PS5"}});
}

// The window on the seeded shop, with nobody logged in until show() is called. Pages, dialogs and
// labels are looked up anew on each call instead of being kept, so a test can log in again,
// navigate or reopen a dialog without holding a stale pointer.
class Shop {
public:
    // Five past two in the afternoon reads differently on a 12-hour and a 24-hour clock (02:05
    // against 14:05), which the clock setting's test needs.
    Shop() : shell(seedShop) {
        shell.shop.clock.set(date("2026-03-05T14:05:00Z"));
        shell.app.resize(1280, 800);
        shell.app.show();
    }

    ShopStore& store() { return *shell.shop.store; }
    ShopAppState& state() { return shell.app.state(); }
    // Logs in before navigating, because what a page shows depends on the user, and redraws last
    // so the test reads the page as it now stands. It may be called again on the same window to
    // change user.
    void show(const char* user, int page) {
        shell.shop.logIn(user);
        state().navigate(page);
        shell.app.redraw();
    }
    // Null when another page is current. The tests use the result unchecked, so navigate to the
    // settings page first.
    SettingsPage* settings() { return qobject_cast<SettingsPage*>(shell.app.currentPage()); }
    // Takes the first child of that type, visible or not. After closing a dialog, wait until its
    // QPointer is null before opening another of the same type, or this may return the one on its
    // way out.
    template <class Dialog> Dialog* dialog() { return shell.app.findChild<Dialog*>(); }
    QString toast() { return test::takeToast(shell.app); }
    QString sidebarShopName() { return shell.app.findChild<QLabel*>("shopName")->text(); }

    test::ShellFixture shell;
};

// Picks an entry as a user would. setCurrentIndex alone does not emit activated, which Qt keeps
// for user actions, so it is emitted by hand for code listening to that signal. A text not in the
// list fails the test, and the return leaves this helper only, with the combo unchanged.
void choose(SelectField* select, const QString& text) {
    QComboBox* combo = select->comboBox();
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

// Each test builds its own Shop, so no stored setting or open dialog passes from one to the next.
// Most follow one path: open a dialog from its row, submit it, wait for its deletion, then read
// the store and the redrawn window.
class SettingsPagesTest : public QObject {
    Q_OBJECT

private slots:
    void theShopDialogRefusesAnEmptyCurrencyThenRenamesTheShopEverywhere() {
        Shop shop;
        shop.show("owner", pages::kSettings);
        // A running session gives the dashboard card an amount, which is read at the end to see
        // the new currency in it.
        QVERIFY(shop.store().startSession({.devices = {{"d1", 1}}, .minutes = 60}).succeeded());
        shop.shell.app.redraw();
        QCOMPARE(shop.settings()->shopRow()->subtitleLabel()->text(), QStringLiteral("بلاي زون • ج.م"));
        shop.settings()->shopRow()->click();
        // The QPointer turns null once the dialog is deleted, which is how the tests tell that a
        // save was accepted and the dialog closed.
        QPointer<ShopSettingsDialog> dialog = shop.dialog<ShopSettingsDialog>();
        QVERIFY(dialog);
        // Neither rounding nor warning is stored: the dialog proposes the defaults.
        QCOMPARE(dialog->roundingInput()->comboBox()->currentText(), QStringLiteral("بالدقيقة"));
        QCOMPARE(dialog->warningInput()->comboBox()->currentText(), QStringLiteral("10 دقائق"));
        QCOMPARE(dialog->billingInput()->comboBox()->currentText(), QStringLiteral("لكل جهاز"));
        QVERIFY(!dialog->soundSwitch()->isOn());

        // Three spaces must count as no currency. The shop name is changed to a valid one in the
        // same attempt, so the store check below also shows that a refusal saves nothing, not even
        // the valid field.
        dialog->currencyInput()->lineEdit()->setText(QStringLiteral("   "));
        dialog->shopInput()->lineEdit()->clear();
        test::typeText(dialog->shopInput()->lineEdit(), QStringLiteral("صالة النخبة"));
        // Return in a field submits the dialog just as its button does.
        QTest::keyClick(dialog->shopInput()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("اسم المحل والعملة مطلوبان"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(text(*shop.store().settings(), "shop"), std::string("بلاي زون"));

        // Corrected, the same dialog saves its six fields.
        dialog->currencyInput()->lineEdit()->clear();
        // The spaces around the currency are typed on purpose: the stored value must come out
        // trimmed.
        test::typeText(dialog->currencyInput()->lineEdit(), QStringLiteral(" ر.س "));
        choose(dialog->billingInput(), QStringLiteral("لكل لاعب على الجهاز"));
        choose(dialog->roundingInput(), QStringLiteral("كل 15 دقيقة"));
        QTest::mouseClick(dialog->soundSwitch(), Qt::LeftButton);
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        const RecordPtr settings = shop.store().settings();
        QCOMPARE(text(*settings, "shop"), std::string("صالة النخبة"));
        QCOMPARE(text(*settings, "currency"), std::string("ر.س"));
        QCOMPARE(text(*settings, "billing"), std::string("player"));
        QVERIFY((settings->at("rounding") == Json(15)));
        // Nobody touched the warning field. The save writes the proposed default, so a value that
        // was only a suggestion is stored from now on.
        QVERIFY((settings->at("warning") == Json(10)));
        QVERIFY((settings->at("sound") == Json(true)));
        // The printer is not a field of this dialog, so the save has to merge into the settings
        // record. Replacing the record would lose the printer setup.
        QVERIFY(settings->contains("printer"));

        shop.shell.app.redraw();
        QCOMPARE(shop.sidebarShopName(), QStringLiteral("صالة النخبة"));
        QCOMPARE(shop.settings()->shopRow()->subtitleLabel()->text(), QStringLiteral("صالة النخبة • ر.س"));
        shop.state().navigate(pages::kDashboard);
        shop.shell.app.redraw();
        const QString amount = shop.shell.app.findChild<QLabel*>("cardAmount")->text();
        // Looking for the new currency is not enough; the old one must also be gone from the
        // amount.
        QVERIFY2(amount.contains(QStringLiteral("ر.س")) && !amount.contains(QStringLiteral("ج.م")), qPrintable(amount));
    }

    void theIdentityDialogSavesTypesPricesAndTheClock() {
        // Fixed before the shop is built so the card shows 14:05Z as 14:05. In a zone two hours
        // ahead it would read 16:05 and the checks below would fail.
        const test::LocalZone zone("UTC");
        Shop shop;
        shop.show("owner", pages::kDashboard);
        QVERIFY(shop.store().startSession({.devices = {{"d1", 1}}, .minutes = 60}).succeeded());
        shop.shell.app.redraw();
        auto* startLine = shop.shell.app.findChild<QLabel*>("cardStartLine");
        // Keeps the text and not just the label, since the label is looked up again after the page
        // changes and the clock setting is switched.
        const QString twelveHour = startLine->text();
        shop.state().navigate(pages::kSettings);
        shop.shell.app.redraw();

        shop.settings()->identityRow()->click();
        QPointer<IdentityDialog> dialog = shop.dialog<IdentityDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->typesInput()->text(), QStringLiteral("PS5, PS4, Xbox, PC"));
        QVERIFY(!dialog->logoPreview()->isVisible());
        QVERIFY(!dialog->removeLogoButton()->isVisible());

        // Mixes the Arabic and the Latin comma, repeats PS5 and leaves an empty entry. The saved
        // list is PS5, PS4, Xbox: both commas separate, repeats and blanks drop out, and the first
        // order stays.
        dialog->typesInput()->setText(QStringLiteral("PS5، PS4, PS5 ,,Xbox"));
        dialog->pricesInput()->setText(QStringLiteral("PS5=30\nPS6=40"));
        dialog->submitButton()->click();
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("راجع اسم النوع والسعر في كل سطر"));
        // The types are in the same dialog as the refused prices, and they are not stored either.
        QVERIFY(!shop.store().settings()->contains("deviceTypes"));

        // The blank line is skipped and the spaces around name and number are cut, while the one
        // inside "PS5 VIP" stays. Prices are stored in hundredths: 30 becomes 3000 and 45.5
        // becomes 4550.
        dialog->pricesInput()->setText(QStringLiteral("PS5=30\n\n  PS5 VIP = 45.5  \n"));
        QTest::mouseClick(dialog->clockSwitch(), Qt::LeftButton);
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        const RecordPtr settings = shop.store().settings();
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // argument at the commas inside the braces.
        QVERIFY((settings->at("deviceTypes") == (Json{"PS5", "PS4", "Xbox"})));
        QVERIFY((settings->at("typePrices") == (Json{{"PS5", 3000}, {"PS5 VIP", 4550}})));
        QVERIFY((settings->at("time24") == Json(true)));
        // With no logo chosen the save still writes the key, holding null.
        QVERIFY(settings->at("logo").is_null());

        // The device card's times follow the clock setting: 14:05 in the afternoon, not 02:05.
        shop.state().navigate(pages::kDashboard);
        shop.shell.app.redraw();
        startLine = shop.shell.app.findChild<QLabel*>("cardStartLine");
        // Digits may be Arabic-Indic or Latin, so either form is accepted.
        QVERIFY2(twelveHour.contains(QStringLiteral("٠٢:٠٥")) || twelveHour.contains(QStringLiteral("02:05")),
                 qPrintable(twelveHour));
        QVERIFY2(startLine->text().contains(QStringLiteral("١٤:٠٥")) ||
                     startLine->text().contains(QStringLiteral("14:05")),
                 qPrintable(startLine->text()));

        // Reopened, the dialog writes the prices back as it read them.
        shop.state().navigate(pages::kSettings);
        shop.shell.app.redraw();
        shop.settings()->identityRow()->click();
        // The assignment sits inside the retried condition, so every try looks the dialog up again
        // until it is there.
        QTRY_VERIFY((dialog = shop.dialog<IdentityDialog>()));
        QCOMPARE(dialog->typesInput()->text(), QStringLiteral("PS5, PS4, Xbox"));
        // Hundredths turn back into decimals with at least one place: 3000 shows as 30.0 and 4550
        // as 45.5.
        QCOMPARE(dialog->pricesInput()->text(), QStringLiteral("PS5=30.0\nPS5 VIP=45.5"));
        QVERIFY(dialog->clockSwitch()->isOn());
    }

    void aLogoIsPickedThroughTheFileChoiceScaledAndSavedOnlyWithTheDialog() {
        Shop shop;
        shop.show("owner", pages::kSettings);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        // Four times as wide as high, so a distorted result would show. Scaled to 192 wide, the
        // factor is 0.48 and the height 100 becomes 48.
        QImage picture(400, 100, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(path));

        shop.settings()->identityRow()->click();
        QPointer<IdentityDialog> dialog = shop.dialog<IdentityDialog>();
        QVERIFY(dialog);
        // The answer has to be set before the click that asks for a file.
        file_choice::answerNextWith(path);
        dialog->chooseLogoButton()->click();
        QTRY_VERIFY(dialog->logo().is_string());
        QVERIFY(dialog->logoPreview()->isVisible());
        QVERIFY(dialog->removeLogoButton()->isVisible());
        // A picked logo lives in the dialog only; cancelling at this point would leave the store
        // as it was.
        QVERIFY(!shop.store().settings()->contains("logo"));
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        const QImage saved = QImage::fromData(
            QByteArray::fromBase64(QByteArray::fromStdString(text(*shop.store().settings(), "logo"))), "PNG");
        QCOMPARE(saved.size(), QSize(192, 48));

        // Removing it stores none.
        shop.settings()->identityRow()->click();
        QTRY_VERIFY((dialog = shop.dialog<IdentityDialog>()));
        QVERIFY(dialog->logoPreview()->isVisible());
        dialog->removeLogoButton()->click();
        QVERIFY(!dialog->logoPreview()->isVisible());
        dialog->submitButton()->click();
        QTRY_VERIFY(!dialog);
        QVERIFY(shop.store().settings()->at("logo").is_null());
    }

    void thePrinterAndAlertRowsSayWhatIsSetUp() {
        Shop shop;
        test::RecordingFacility facility;
        test::RecordingAlarmPlayer player;
        SessionNotifications notifications{{facility, player, shop.shell.shop.clock}};
        QVERIFY(notifications.initialize(shop.store()).succeeded());
        // The window's services hold a bare pointer to this local object. It is declared after the
        // shop and so destroyed before it, which is why the pointer is reset at the end of the
        // test.
        shop.shell.services.notificationService = &notifications;
        shop.show("owner", pages::kSettings);
        QCOMPARE(shop.settings()->printerRow()->subtitleLabel()->text(),
                 QStringLiteral("واي فاي: 192.168.1.50:9100 • 80 مم"));
        QCOMPARE(shop.settings()->backupRow()->subtitleLabel()->text(),
                 QStringLiteral("الحفظ محلي تلقائي • Google Drive عند توفر الإنترنت"));
        shop.settings()->printerRow()->click();
        QTRY_VERIFY(shop.dialog<PrinterSetupDialog>());
        QCOMPARE(shop.dialog<PrinterSetupDialog>()->hostInput()->text(), QStringLiteral("192.168.1.50"));
        shop.dialog<PrinterSetupDialog>()->reject();

        shop.settings()->shopRow()->click();
        QPointer<ShopSettingsDialog> dialog = shop.dialog<ShopSettingsDialog>();
        QVERIFY(dialog);
        dialog->testAlertButton()->click();
        QCOMPARE(shop.toast(), QStringLiteral("تم إرسال إشعار الاختبار وتشغيل صوت التنبيه"));
        QCOMPARE(player.starts, 1);
        QCOMPARE(facility.shownById.size(), std::size_t(1));
        dialog->reject();

        // The alert line shows the service's message once it has one.
        notifications.setStatusMessage(std::string("راجع أذونات التنبيهات في الإعدادات."));
        // The tick is what makes the row pick up the new message; no redraw is asked for here.
        shop.state().tick();
        QCOMPARE(shop.settings()->alertsRow()->subtitleLabel()->text(),
                 QStringLiteral("راجع أذونات التنبيهات في الإعدادات."));
        shop.settings()->backupRow()->click();
        shop.shell.app.redraw();
        QCOMPARE(shop.state().page(), int(pages::kProtection));
        shop.state().navigate(pages::kSettings);
        shop.shell.app.redraw();
        shop.shell.services.notificationService = nullptr;
    }

    void theAboutPageShowsTheVersionAndCopiesThePhone() {
        Shop shop;
        shop.show("manager", pages::kAbout);
        auto* page = qobject_cast<AboutPage*>(shop.shell.app.currentPage());
        QVERIFY(page && !page->isDenied());
        QTRY_COMPARE(page->versionChip()->text(), QStringLiteral("الإصدار 1.2.0 (7)"));
        QVERIFY(page->phoneLabel()->text().contains(QString::fromUtf8(kDeveloperPhone)));
        for (int press = 0; press < 2; ++press) {
            // Emptied before each press, so the second one has to copy again and cannot pass on
            // text left by the first.
            QGuiApplication::clipboard()->clear();
            page->copyPhoneButton()->click();
            QCOMPARE(shop.toast(), QStringLiteral("تم نسخ رقم الهاتف"));
            QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(kDeveloperPhone));
        }
    }

    void onlyTheOwnerSeesTheSettings() {
        Shop shop;
        shop.show("manager", pages::kSettings);
        QVERIFY(shop.settings()->isDenied());
        // A denied page has no rows at all, so the accessor gives null and not a hidden row.
        QVERIFY(!shop.settings()->shopRow());
        // Same window, other user: access must be judged again at login and not remembered from
        // the manager's visit.
        shop.show("owner", pages::kSettings);
        QVERIFY(!shop.settings()->isDenied());
    }
};

KORVANTA_GUI_TEST_MAIN(SettingsPagesTest)
#include "settings_pages_test.moc"
