// Navigation, access, search and the shell's own dialogs and lifecycle.
#include "support/gui_input.h"
#include "support/gui_test_main.h"
#include "support/shell_fixture.h"
#include "ui/dialogs/standard_dialog.h"
#include "ui/pages/dashboard/device_card.h"
#include "ui/pages/login/account_actions.h"
#include "ui/pages/login/login_screen.h"
#include "ui/pages/page.h"
#include "ui/sessions/session_row.h"
#include "ui/shell/app_header.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/text_field.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

using namespace korvanta;
using namespace korvanta::ui;

namespace {

// These tests act through buttons, typed keys or the shell state, and then read what the window
// shows. A change reaches the window in two ways: redraw() draws at once, and without it the event
// loop draws later, so the test retries. Dialogs are held in QPointers, which turn null on
// deletion, so a test can wait until one is really gone. seedShop gives the search and alert tests
// records whose types, names and times decide what they find.
void seedShop(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "صالة النجوم"}});
    // Neither device has "ps" in its name. Searching for it can find them only by their types, PS5
    // and PS4.
    t.put("entities", "d1",
          Json{{"id", "d1"}, {"kind", "device"}, {"name", "Station 1"}, {"type", "PS5"}, {"rate", 5000}});
    t.put("entities", "d2",
          Json{{"id", "d2"}, {"kind", "device"}, {"name", "Racing"}, {"type", "PS4"}, {"rate", 4000}});
    t.put("entities", "c1", Json{{"id", "c1"}, {"kind", "customer"}, {"name", "منى"}, {"phone", "0100"}});
    t.put("entities", "c2",
          Json{{"id", "c2"}, {"kind", "customer"}, {"name", "Old"}, {"phone", "ps"}, {"deleted", true}});
    // The session's own name does not match "ps" either; its leg l1, of type PS4, is what brings
    // it into the results.
    t.put("entities", "s1", Json{{"id", "s1"}, {"kind", "session"}, {"name", "فريق أحمد"}, {"isGroup", true}});
    // The leg has a start and no end, so its time cannot run out. The calm alerts test depends on
    // that.
    t.put("entities", "l1",
          Json{{"id", "l1"},
               {"kind", "leg"},
               {"group", "s1"},
               {"device", "d1"},
               {"type", "PS4"},
               {"start", "2026-03-05T17:00:00.000Z"},
               {"rate", 5000}});
}

using test::typeText;

} // namespace

class ShellNavigationTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_shell = std::make_unique<test::ShellFixture>(seedShop);
        // 1280 is above the limit of the wide layout, so the tests start with the column and the
        // header search field in view. The quick search test narrows the window itself.
        m_shell->app.resize(1280, 800);
        m_shell->app.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_shell->app));
    }

    // Logs in and draws the window at once (the store's notification only schedules a redraw).
    void logIn(const char* id) {
        // It stands among the slots, but Qt Test does not run it as a test, because it takes a
        // parameter.
        m_shell->shop.logIn(id);
        m_shell->app.redraw();
    }

    void cleanup() { m_shell.reset(); }

    void aStaffUserSeesTheDeniedPanelOnStaffReportsAndSettings() {
        logIn("manager");
        for (const int page :
             {pages::kStaff, pages::kReports, pages::kSettings, pages::kActivity, pages::kProtection}) {
            // The click goes through the column's own entry, named after the page table: the entry
            // is there even for a user who will be refused.
            m_shell->app.findChild<QAbstractButton*>((QStringLiteral("navEntry_") + pageEntry(page).name).toLatin1())
                ->click();
            m_shell->app.redraw();
            // A refused page still becomes the current one. The panel appears inside it; the user
            // is not sent elsewhere.
            QCOMPARE(m_shell->app.currentPage()->number(), page);
            auto* denied = m_shell->app.currentPage()->findChild<EmptyPanel*>("deniedPanel");
            // Stops before the panel is used, and the page's label in the message tells which of
            // the five failed.
            QVERIFY2(denied, qPrintable(pageEntry(page).label));
            QCOMPARE(denied->titleLabel()->text(), QStringLiteral("هذه الشاشة تحتاج صلاحية"));
            QCOMPARE(denied->textLabel()->text(), QStringLiteral("اطلب من مالك المحل منحك الصلاحية المناسبة."));
            QCOMPARE(denied->findChild<KorvantaNavIcon*>()->name(), QStringLiteral("locked"));
        }
        // Pages open to every user show their content.
        m_shell->app.state().navigate(pages::kCustomers);
        m_shell->app.redraw();
        QVERIFY(!m_shell->app.currentPage()->isDenied());
        QCOMPARE(m_shell->app.currentPage()->findChild<QLabel*>("pageTitleText")->text(),
                 QStringLiteral("وجوه مألوفة، تجربة أفضل"));
    }

    void theOwnerPassesEveryPageAndReportsFollowThePermission() {
        logIn("owner");
        // Walks the whole table, so a page added there is covered without a change here.
        for (const PageEntry& entry : pageTable()) {
            m_shell->app.state().navigate(entry.number);
            m_shell->app.redraw();
            QVERIFY2(!m_shell->app.currentPage()->isDenied(), qPrintable(entry.label));
        }
        // maySee is given the store, not the window, so the second login changes its answers
        // without a redraw.
        logIn("manager");
        QVERIFY(!maySee(*m_shell->shop.store, PageAccess::Reports));
        // The manager is refused on both counts, being neither the owner nor a user with the
        // reports permission.
        QVERIFY(!maySee(*m_shell->shop.store, PageAccess::OwnerOrReports));
        QVERIFY(maySee(*m_shell->shop.store, PageAccess::Everyone));
    }

    void theAboutPageShowsTheSettingsImageInItsTitle() {
        logIn("owner");
        m_shell->app.state().navigate(pages::kAbout);
        m_shell->app.redraw();
        auto* title = m_shell->app.currentPage()->findChild<PageTitle*>("pageTitle");
        QCOMPARE(title->titleLabel()->text(), QStringLiteral("حول KORVANTA"));
        // The icon's name is that of the settings page, although the title text is the about
        // page's own.
        QCOMPARE(title->findChild<KorvantaNavIcon*>()->name(), QStringLiteral("settings"));
        // Numbers outside the table show the settings page.
        m_shell->app.state().navigate(42);
        m_shell->app.redraw();
        // The state takes 42 without complaint. The page built for it reports the number of the
        // settings page, not 42.
        QCOMPARE(m_shell->app.currentPage()->number(), pages::kSettings);
    }

    void searchTypedInTheHeaderReplacesThePageAndClearingBringsItBack() {
        logIn("owner");
        m_shell->app.state().navigate(pages::kDevices);
        m_shell->app.redraw();
        auto* field = m_shell->app.findChild<QLineEdit*>("searchField");
        // The focus is given before typing so that the check further down can prove the redraws
        // did not take it away.
        field->setFocus();
        typeText(field, QStringLiteral("PS"));
        // The query follows the keys at once, while the results page comes with a later redraw,
        // hence the retry on the next check.
        QCOMPARE(m_shell->app.state().query(), QStringLiteral("PS"));
        QTRY_COMPARE(m_shell->app.currentPage()->objectName(), QStringLiteral("searchResults"));
        // Fetched only now, because the results have taken the place of the devices page.
        Page* results = m_shell->app.currentPage();
        QCOMPARE(results->findChild<QLabel*>("pageSubtitleText")->text(), QStringLiteral("نتائج مطابقة لـ «PS»"));
        // "ps" in any letter case: both devices by their type, as their live cards, and the session
        // through its leg.
        QCOMPARE(results->findChildren<DeviceCard*>().size(), 2);
        // The count alone would also accept cards that were created but left hidden.
        for (const DeviceCard* card : results->findChildren<DeviceCard*>())
            QVERIFY(card->isVisible());
        QCOMPARE(results->findChildren<SessionRow*>("sessionResult").size(), 1);
        // A deleted customer never appears, even though its phone matches.
        QCOMPARE(results->findChildren<QWidget*>("customerResult").size(), 0);
        // The results are drawn from the query, and that must not write over what the user has
        // typed.
        QCOMPARE(field->text(), QStringLiteral("PS"));
        QVERIFY(field->hasFocus()); // typing goes on in the field while results redraw

        results->findChild<QPushButton*>("clearSearchButton")->click();
        // The page chosen before the search is kept beneath it: clearing goes back to devices, not
        // to the first page.
        QTRY_COMPARE(m_shell->app.currentPage()->objectName(), QStringLiteral("page_devices"));
        QCOMPARE(m_shell->app.state().query(), QString());
        QCOMPARE(field->text(), QString());
    }

    void aBlankIsASearchInTheHeaderAndNothingFoundSaysSo() {
        logIn("owner");
        // The header does not trim: a single blank is a query that is not empty, so it opens the
        // results. The quick search dialog treats the same text as no search.
        m_shell->app.state().setQuery(QStringLiteral(" "));
        m_shell->app.redraw();
        QCOMPARE(m_shell->app.currentPage()->objectName(), QStringLiteral("searchResults"));
        m_shell->app.state().setQuery(QStringLiteral("zzz-nothing"));
        m_shell->app.redraw();
        // No seeded record contains this text, so the panel stands in for the result lists.
        auto* none = m_shell->app.currentPage()->findChild<EmptyPanel*>("noResults");
        QVERIFY(none);
        QCOMPARE(none->titleLabel()->text(), QStringLiteral("لا توجد نتائج"));
        QCOMPARE(none->textLabel()->text(), QStringLiteral("جرّب الاسم أو رقم الهاتف أو اسم الجهاز."));
    }

    void choosingAPageClearsTheSearch() {
        logIn("owner");
        auto* field = m_shell->app.findChild<QLineEdit*>("searchField");
        typeText(field, QStringLiteral("منى"));
        QTRY_COMPARE(m_shell->app.currentPage()->objectName(), QStringLiteral("searchResults"));
        // Shows that the search has really run and found its customer before the next click, so
        // there is something to clear.
        QCOMPARE(m_shell->app.currentPage()->findChildren<QWidget*>("customerResult").size(), 1);
        m_shell->app.findChild<QAbstractButton*>("navEntry_bookings")->click();
        QTRY_COMPARE(m_shell->app.currentPage()->number(), pages::kBookings);
        QCOMPARE(m_shell->app.currentPage()->objectName(), QStringLiteral("page_bookings"));
        // A query left behind would keep the results in front of the page just chosen, and the
        // header field has to be emptied with it.
        QCOMPARE(m_shell->app.state().query(), QString());
        QCOMPARE(field->text(), QString());
        QCOMPARE(m_shell->app.findChild<QLabel*>("pageLabel")->text(), QStringLiteral("الحجوزات"));
    }

    void theQuickSearchTrimsItsTextAndABlankLeavesThePage() {
        logIn("owner");
        // The quick search button belongs to the narrow layout, so the window goes below 1050
        // first.
        m_shell->app.resize(800, 900);
        QTRY_VERIFY(m_shell->app.findChild<QWidget*>("quickSearchButton")->isVisible());
        m_shell->app.findChild<QAbstractButton*>("quickSearchButton")->click();
        // The dialog is deleted some time after it is submitted. The QPointer turns null then,
        // which is what the retries below wait for.
        QPointer<StandardDialog> dialog = m_shell->app.findChild<StandardDialog*>("quickSearchDialog");
        QVERIFY(dialog);
        auto* input = dialog->findChild<TextField*>("quickSearchField");
        // Two blanks in front and one behind; the query must come out as "Racing" alone.
        input->setText(QStringLiteral("  Racing "));
        dialog->findChild<QPushButton*>("dialogSubmitButton")->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_shell->app.state().query(), QStringLiteral("Racing"));
        QTRY_COMPARE(m_shell->app.currentPage()->objectName(), QStringLiteral("searchResults"));

        m_shell->app.findChild<QAbstractButton*>("quickSearchButton")->click();
        dialog = m_shell->app.findChild<StandardDialog*>("quickSearchDialog");
        // Looked up again, because the first field was deleted along with its dialog.
        input = dialog->findChild<TextField*>("quickSearchField");
        QCOMPARE(input->text(), QStringLiteral("Racing")); // opens with the current query
        // Trimmed, this is an empty query, so the search ends and the dashboard beneath it
        // returns.
        input->setText(QStringLiteral(" "));
        dialog->findChild<QPushButton*>("dialogSubmitButton")->click();
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_shell->app.state().query(), QString());
        QTRY_COMPARE(m_shell->app.currentPage()->number(), pages::kDashboard);
    }

    void logOutFromAnyPageEmptiesTheCredentialsAndTheSamePageComesBack() {
        logIn("owner");
        m_shell->app.state().navigate(pages::kHistory);
        m_shell->app.redraw();
        // The login screen exists while the user is logged in. The same object is used before and
        // after the logout, so the pointer stays good.
        LoginScreen* login = m_shell->app.loginScreen();
        // The fields are filled first, so that an emptied one can be told from one that was empty
        // all along. The shop name is expected to survive.
        login->usernameInput()->setText(QStringLiteral("sara"));
        login->passwordInput()->setText(QStringLiteral("secret-password"));
        login->shopNameInput()->setText(QStringLiteral("صالة النجوم"));
        m_shell->app.state().setCreatingShop(true);
        m_shell->app.state().setAuthError(QStringLiteral("خطأ"));
        bool flushed = false;
        // The flag takes the argument itself, so a flush that did not force the cloud copy would
        // leave it false.
        m_shell->app.state().setBackupFlush([&](bool forceCloud) { flushed = forceCloud; });

        m_shell->app.findChild<QAbstractButton*>("logoutButton")->click();
        // Checked right after the click: the flush is called during the logout, before the login
        // is drawn.
        QVERIFY(flushed);
        QTRY_VERIFY(m_shell->app.isShowingLogin());
        QCOMPARE(login->usernameInput()->text(), QString());
        QCOMPARE(login->passwordInput()->text(), QString());
        QCOMPARE(login->shopNameInput()->text(), QStringLiteral("صالة النجوم"));
        QVERIFY(!m_shell->app.state().creatingShop());
        QVERIFY(!m_shell->app.state().authError());
        // isVisibleTo asks whether the label would show with the login itself shown, so it tests
        // the label's own state and not the window's.
        QVERIFY(!login->findChild<QLabel*>("authError")->isVisibleTo(login));

        logIn("owner");
        QTRY_VERIFY(!m_shell->app.isShowingLogin());
        // The page lives on in the state through the logout, so the next login lands on history
        // and not on the dashboard.
        QCOMPARE(m_shell->app.currentPage()->number(), pages::kHistory);
    }

    void theTickRefreshesLiveTextsWithoutRebuildingThePage() {
        logIn("owner");
        // Without this pause the pending redraw could replace the page after the pointers below
        // are taken, and the tick would seem to have rebuilt it.
        QTest::qWait(20); // the store's own notification has been drawn
        // If the page or its title is deleted, these turn null; plain pointers would dangle and
        // prove nothing.
        QPointer<Page> page = m_shell->app.currentPage();
        QPointer<QWidget> title = page->findChild<PageTitle*>("pageTitle");
        auto* date = m_shell->app.findChild<QLabel*>("dateLabel");
        const QDate today = localDate(m_shell->shop.clock.now());
        QCOMPARE(date->text(), shortDayText(today));
        // A whole day, so that the date text has to change. The fake clock moves by itself in no
        // other way here.
        m_shell->shop.clock.advance(std::chrono::hours(24));
        // Called by hand instead of waiting a second for the timer. The label is updated before
        // tick returns.
        m_shell->app.state().tick();
        QCOMPARE(date->text(), shortDayText(today.addDays(1)));
        // Leaves time for a redraw the tick might have scheduled, so that the two pointer checks
        // are meaningful.
        QTest::qWait(20);
        QVERIFY(page);
        QVERIFY(title); // the same widgets: nothing was rebuilt
        QCOMPARE(m_shell->app.state().ticker()->interval(), 1000);
        QVERIFY(m_shell->app.state().ticker()->isActive());
    }

    void theBellIsMutedAndTheAlertsDialogCalmWithoutEndingDevices() {
        logIn("owner");
        m_shell->app.redraw();
        auto* header = m_shell->app.findChild<AppHeader*>("header");
        // The seed's one leg has no end time, so there is nothing to ring for.
        QVERIFY(!header->isBellLit());
        m_shell->app.findChild<QAbstractButton*>("alertsBell")->click();
        QPointer<StandardDialog> dialog = m_shell->app.findChild<StandardDialog*>("alertsDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel*>("dialogTitle")->text(), QStringLiteral("تنبيهات الصالة"));
        QCOMPARE(dialog->findChild<QLabel*>("alertsCalmText")->text(),
                 QStringLiteral("كل شيء على ما يرام. لا توجد تنبيهات الآن."));
        // With nothing to confirm, the dialog has no submit button and is closed by rejecting it.
        QVERIFY(!dialog->findChild<QPushButton*>("dialogSubmitButton"));
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    void aDeviceWhoseTimeIsUpLightsTheBellAndOpensItsSessionFromTheAlerts() {
        // init has already built a shell from the plain seed, so this test makes its own. seedShop
        // runs first and provides the device d2 that the new leg refers to.
        test::ShellFixture shell([](storage::Transaction& t) {
            seedShop(t);
            t.put("entities", "s2", Json{{"id", "s2"}, {"kind", "session"}, {"name", "سباق"}});
            // Booked until five minutes before the fake clock's 18:00.
            t.put("entities", "l2",
                  Json{{"id", "l2"},
                       {"kind", "leg"},
                       {"group", "s2"},
                       {"device", "d2"},
                       {"start", "2026-03-05T17:00:00.000Z"},
                       {"end", "2026-03-05T17:55:00.000Z"}});
        });
        ShopApp& app = shell.app;
        test::StoreFixture& shop = shell.shop;
        app.resize(1280, 800);
        app.show();
        shop.logIn("owner");
        app.redraw();
        QVERIFY(app.findChild<AppHeader*>("header")->isBellLit());
        // Has to be set up before the row is clicked, since a spy records only signals sent after
        // it was connected.
        QSignalSpy opened(&app.state(), &ShopAppState::sessionRequested);
        app.findChild<QAbstractButton*>("alertsBell")->click();
        QPointer<StandardDialog> dialog = app.findChild<StandardDialog*>("alertsDialog");
        QVERIFY(dialog);
        const auto rows = dialog->findChildren<ListRow*>("alertRow");
        // The leg l2 ended at 17:55 and the clock stands at 18:00, so it is five minutes over. The
        // seed's other leg, l1, has no end and adds no row.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]->titleLabel()->text(), QStringLiteral("Racing"));
        QCOMPARE(rows[0]->subtitleLabel()->text(), QStringLiteral("انتهى الوقت"));
        rows[0]->click();
        QCOMPARE(opened.size(), 1);
        // The row is titled with the device's name, but the signal carries the id of the session:
        // the leg ties d2 to s2.
        QCOMPARE(opened[0][0].toString(), QStringLiteral("s2"));
        QVERIFY(dialog->isVisible()); // the alerts stay open beneath the session
        dialog->reject();
    }

    void closingTheWindowMinimisesItInstead() {
        logIn("owner");
        // The event is sent directly, so the test can read from it afterwards whether the window
        // accepted being closed.
        QCloseEvent close;
        QApplication::sendEvent(&m_shell->app, &close);
        QVERIFY(!close.isAccepted());
        QVERIFY(m_shell->app.isMinimized() || m_shell->app.windowState().testFlag(Qt::WindowMinimized));
    }

    void lifecycleChangesFlushTheBackupExceptGoingHidden() {
        int flushes = 0;
        // A forced flush adds 1 and an unforced one 100. A total of 3 therefore means exactly
        // three flushes, all forced; two forced and one unforced would give 102.
        m_shell->app.state().setBackupFlush([&](bool forceCloud) { flushes += forceCloud ? 1 : 100; });
        m_shell->app.state().lifecycleChanged(Qt::ApplicationActive);
        m_shell->app.state().lifecycleChanged(Qt::ApplicationInactive);
        m_shell->app.state().lifecycleChanged(Qt::ApplicationSuspended);
        // Hidden must add nothing: a flush here would make the total 4. Becoming active does
        // count, like inactive and suspended.
        m_shell->app.state().lifecycleChanged(Qt::ApplicationHidden);
        QCOMPARE(flushes, 3);
    }

private:
    // Destroyed and rebuilt around each test, which also clears away the window the closing test
    // leaves minimised.
    std::unique_ptr<test::ShellFixture> m_shell;
};

KORVANTA_GUI_TEST_MAIN(ShellNavigationTest)
#include "shell_navigation_test.moc"
