// The window's layouts: login only while logged out, wide from 1050, narrow below with the drawer
// and the bottom bar and its highlight rule. With KORVANTA_SCREENSHOT_DIR set it also saves the
// pictures kept in docs/screenshots.
#include "support/gui_test_main.h"
#include "support/screenshot.h"
#include "support/shell_fixture.h"
#include "ui/dialogs/date_picker_dialog.h"
#include "ui/dialogs/standard_dialog.h"
#include "ui/dialogs/time_picker_dialog.h"
#include "ui/pages/login/account_actions.h"
#include "ui/pages/login/login_screen.h"
#include "ui/pages/page.h"
#include "ui/shell/bottom_bar.h"
#include "ui/shell/navigation_drawer.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/sidebar.h"
#include "ui/widgets/day_picker.h"
#include "ui/widgets/text_field.h"

#include <QDir>
#include <QLabel>
#include <QLayout>

using namespace korvanta;
using namespace korvanta::ui;
using test::saveScreenshot;

namespace {

// The tests drive a whole shell window over a newly seeded shop and check which of its parts are
// visible at a given width. init builds and shows the window and cleanup destroys it, so no login,
// page or size carries over to the next test. A test then usually logs in through the shop,
// resizes the window and retries until the layout has followed, before it reads the rest. Parts
// are looked up by object name, so those names are a contract between the window and these tests.
void seedShop(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "صالة النجوم"}});
}

bool visible(ShopApp& app, const char* name) {
    // A part that does not exist counts as hidden, so a check for absence passes whether the
    // window hides the part or has not built it. isVisible also needs the ancestors to be shown,
    // which is why init shows the window first.
    auto* widget = app.findChild<QWidget*>(name);
    return widget && widget->isVisible();
}

} // namespace

// init and cleanup are names Qt Test knows: it calls them before and after each test instead of
// running them as tests.
class ShellLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_shell = std::make_unique<test::ShellFixture>(seedShop);
        m_shell->app.show();
        // Sizes and visibility can be relied on only once the window is on screen. If this check
        // fails, Qt Test does not run the test body.
        QVERIFY(QTest::qWaitForWindowExposed(&m_shell->app));
    }

    // Runs after a failed test too, so a half-finished one leaves no window behind.
    void cleanup() { m_shell.reset(); }

    void loggedOutThereIsNoNavigationAtAnyWidth() {
        // Both sides of the limit are covered, 1050 and 1049, and a width well away from it on
        // either side.
        for (const int width : {1280, 1050, 1049, 600}) {
            m_shell->app.resize(width, 800);
            // redraw brings the window up to date at once, so the checks below need no retry.
            m_shell->app.redraw();
            QVERIFY(m_shell->app.isShowingLogin());
            QVERIFY(visible(m_shell->app, "loginScreen"));
            // The part's name is passed as the failure message, since the loop would otherwise not
            // tell which of the four was visible.
            for (const char* name : {"sidebar", "header", "bottomBar", "navigationDrawer"})
                QVERIFY2(!visible(m_shell->app, name), name);
        }
        // The bottom bar cannot open the drawer either: it is not there to press.
        m_shell->app.state().navigate(pages::kReports);
        // The page was set directly on the state. Even after a full redraw the login must stay in
        // front of it.
        m_shell->app.redraw();
        QVERIFY(m_shell->app.isShowingLogin());
        m_shell->app.resize(1280, 800);
        saveScreenshot(m_shell->app, "login.png");
        // Switches the login to its creating mode, so the second picture differs from the first in
        // both the form and the error text.
        m_shell->app.loginScreen()->chooseMode(true);
        m_shell->app.state().setAuthError(QStringLiteral("اسم المستخدم أو كلمة المرور غير صحيحة"));
        m_shell->app.redraw();
        saveScreenshot(m_shell->app, "login-create.png");
    }

    void exactly1050IsWideAnd1049IsNarrow() {
        m_shell->shop.logIn("owner");
        m_shell->app.resize(1050, 800);
        // The login and the resize take effect through the event loop, so the first checks retry.
        // Those after them read a layout that has settled.
        QTRY_VERIFY(m_shell->app.isWide());
        QTRY_VERIFY(visible(m_shell->app, "sidebar"));
        QVERIFY(visible(m_shell->app, "searchField"));
        QVERIFY(visible(m_shell->app, "dateLabel"));
        QVERIFY(!visible(m_shell->app, "bottomBar"));
        QVERIFY(!visible(m_shell->app, "menuButton"));
        QVERIFY(!visible(m_shell->app, "quickSearchButton"));
        // 1050 is the narrowest wide window, and even there the column keeps its full constant
        // width; the content has to make do with the rest.
        QCOMPARE(m_shell->app.findChild<QWidget*>("sidebar")->width(), Sidebar::kWidth);
        // In right-to-left the column stands at the start side: the right.
        QVERIFY(m_shell->app.findChild<QWidget*>("sidebar")->geometry().right() >= 1050 - 2);
        // The top margin of the content switches with the layout as well: 28 pixels here, 16 at a
        // width of 1049.
        QCOMPARE(m_shell->app.findChild<QWidget*>("content")->layout()->contentsMargins().top(), 28);

        m_shell->app.resize(1049, 800);
        // One pixel less swaps the two sets. The column, search field and date give way to the
        // bottom bar, the menu button and the quick search button.
        QTRY_VERIFY(!m_shell->app.isWide());
        QTRY_VERIFY(visible(m_shell->app, "bottomBar"));
        QVERIFY(!visible(m_shell->app, "sidebar"));
        QVERIFY(visible(m_shell->app, "menuButton"));
        QVERIFY(visible(m_shell->app, "quickSearchButton"));
        QVERIFY(!visible(m_shell->app, "searchField"));
        QVERIFY(!visible(m_shell->app, "dateLabel"));
        QCOMPARE(m_shell->app.findChild<QWidget*>("content")->layout()->contentsMargins().top(), 16);
    }

    void theBottomBarHighlightsItsPageOrMore() {
        m_shell->shop.logIn("owner");
        m_shell->app.resize(800, 900);
        QTRY_VERIFY(visible(m_shell->app, "bottomBar"));
        auto* bar = m_shell->app.findChild<BottomBar*>("bottomBar");
        // Each pair is a page and the index of the entry that must light up. Entries 0 to 3 belong
        // to the bar's own pages; 4 is the "more" entry, which stands in for pages the bar does
        // not carry, such as devices or settings.
        const std::vector<std::pair<int, int>> rule = {
            {pages::kDashboard, 0}, {pages::kGroups, 1},  {pages::kBookings, 2}, {pages::kFood, 3},
            {pages::kReports, 4},   {pages::kDevices, 4}, {pages::kAbout, 4},    {pages::kSettings, 4},
        };
        for (const auto& [page, entry] : rule) {
            m_shell->app.state().navigate(page);
            m_shell->app.redraw();
            QCOMPARE(bar->highlighted(), entry);
        }
        // Choosing an entry shows its page; "المزيد" opens the drawer instead.
        m_shell->app.findChild<QAbstractButton*>("bottomEntry_food")->click();
        QCOMPARE(m_shell->app.state().page(), pages::kFood);
        // Opening the drawer is not navigation: the page stays on food, where the click before
        // left it.
        m_shell->app.findChild<QAbstractButton*>("bottomEntry_more")->click();
        QVERIFY(m_shell->app.drawer()->isOpen());
        QCOMPARE(m_shell->app.state().page(), pages::kFood);
    }

    void theDrawerListsThePagesTheBottomBarDoesNotCarry() {
        m_shell->shop.logIn("manager");
        m_shell->app.resize(800, 900);
        QTRY_VERIFY(visible(m_shell->app, "menuButton"));
        m_shell->app.findChild<QAbstractButton*>("menuButton")->click();
        NavigationDrawer* drawer = m_shell->app.drawer();
        QVERIFY(drawer->isOpen());
        // The drawer counts as open from the click on, while it may still be sliding, so its
        // position is retried. QRect::right() is left plus width minus one, so in a drawer 800
        // pixels wide a column flush with the edge gives 799.
        QTRY_VERIFY(drawer->sidebar()->geometry().right() >= drawer->width() - 1); // slid in from the right
        const auto& entries = drawer->sidebar()->entries();
        // The fourteen pages less the four with their own entry on the bottom bar.
        QCOMPARE(entries.size(), std::size_t(10));
        QCOMPARE(entries.front()->page(), pages::kDevices);
        QCOMPARE(entries.front()->label(), QStringLiteral("الأجهزة"));
        for (const NavEntry* entry : entries)
            QVERIFY(!isOnBottomBar(entry->page()));
        saveScreenshot(m_shell->app, "shell-narrow-drawer.png");
        // Choosing an entry shows that page and closes the drawer.
        entries.back()->click();
        // Both hold right after the click: the drawer reports itself closed without waiting for
        // any slide back.
        QCOMPARE(m_shell->app.state().page(), pages::kAbout);
        QVERIFY(!drawer->isOpen());
    }

    void theWideColumnListsAllFourteenPagesForEveryUser() {
        // The manager is not the owner and still gets the full list. A page this user may not see
        // is refused when it is opened, not left out here.
        m_shell->shop.logIn("manager");
        m_shell->app.resize(1280, 800);
        QTRY_VERIFY(visible(m_shell->app, "sidebar"));
        // Asked for by object name, because the drawer has a sidebar of its own.
        const auto& entries = m_shell->app.findChild<Sidebar*>("sidebar")->entries();
        QCOMPARE(entries.size(), std::size_t(14));
        // The order counts too: entry i must carry the label of row i of the page table. The size
        // is checked first, so the loop compares the whole list.
        for (std::size_t i = 0; i < entries.size(); ++i)
            QCOMPARE(entries[i]->label(), pageTable()[i].label);
        QVERIFY(entries[0]->isCurrent());
        QCOMPARE(m_shell->app.findChild<QLabel*>("userRole")->text(), QStringLiteral("Manager"));
        QCOMPARE(m_shell->app.findChild<QLabel*>("userInitial")->text(), QStringLiteral("ك"));
    }

    void screenshotsOfTheEmptyShell() {
        // Comes before any work, because QSKIP ends the test at once.
        if (qEnvironmentVariableIsEmpty("KORVANTA_SCREENSHOT_DIR"))
            QSKIP("set KORVANTA_SCREENSHOT_DIR to save the screenshots");
        m_shell->shop.logIn("owner");
        m_shell->app.resize(1280, 800);
        QTRY_VERIFY(visible(m_shell->app, "sidebar"));
        saveScreenshot(m_shell->app, "shell-wide.png");
        // 820 is below the limit of 1050, which also brings out the quick search button clicked
        // next.
        m_shell->app.resize(820, 900);
        QTRY_VERIFY(visible(m_shell->app, "bottomBar"));
        saveScreenshot(m_shell->app, "shell-narrow.png");
        // The standard dialog and our date picker, on their own.
        m_shell->app.findChild<QAbstractButton*>("quickSearchButton")->click();
        auto* dialog = m_shell->app.findChild<StandardDialog*>("quickSearchDialog");
        QVERIFY(dialog);
        dialog->findChild<TextField*>("quickSearchField")->setText(QStringLiteral("PS5"));
        saveScreenshot(*dialog, "dialog-quick-search.png");
        // Each dialog is rejected after its picture, so the next one opens over a free window.
        dialog->reject();
        DatePickerDialog::pick(&m_shell->app, QDate(2026, 3, 5), DayPicker::firstDay(), DayPicker::lastDay(),
                               [](std::optional<QDate>) {});
        auto* picker = m_shell->app.findChild<DatePickerDialog*>("datePickerDialog");
        QVERIFY(picker);
        saveScreenshot(*picker, "dialog-date-picker.png");
        picker->reject();
        TimePickerDialog::pick(&m_shell->app, QTime(14, 5), false, [](std::optional<QTime>) {});
        auto* clock = m_shell->app.findChild<TimePickerDialog*>("timePickerDialog");
        QVERIFY(clock);
        QCOMPARE(clock->time(), QTime(14, 5));
        saveScreenshot(*clock, "dialog-time-picker.png");
        clock->reject();
        // The page is chosen first and the user changed afterwards. The new login alone must be
        // enough to have the open staff page refused.
        m_shell->app.state().navigate(pages::kStaff);
        m_shell->shop.logIn("manager");
        m_shell->app.resize(1280, 800);
        QTRY_VERIFY(visible(m_shell->app, "deniedPanel"));
        saveScreenshot(m_shell->app, "shell-denied.png");
    }

private:
    // Held by pointer so that init can build a new shell for each test and cleanup can destroy it
    // in between.
    std::unique_ptr<test::ShellFixture> m_shell;
};

KORVANTA_GUI_TEST_MAIN(ShellLayoutTest)
#include "shell_layout_test.moc"
