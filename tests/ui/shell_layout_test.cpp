// The window's layouts: login only while logged out, wide from 1050, narrow below with the drawer
// and the bottom bar and its highlight rule. With KORVANTA_SCREENSHOT_DIR set it also saves the
// pictures kept in docs/screenshots.
#include "support/gui_test_main.h"
#include "support/screenshot.h"
#include "support/store_fixture.h"
#include "ui/dialogs/date_picker_dialog.h"
#include "ui/dialogs/standard_dialog.h"
#include "ui/dialogs/time_picker_dialog.h"
#include "ui/pages/account_actions.h"
#include "ui/pages/login_screen.h"
#include "ui/pages/page.h"
#include "ui/shell/bottom_bar.h"
#include "ui/shell/navigation_drawer.h"
#include "ui/shell/page_table.h"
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

void seedShop(storage::Transaction& t) {
    test::StoreFixture::seedStaff(t);
    t.put("entities", "settings", Json{{"id", "settings"}, {"kind", "settings"}, {"shop", "صالة النجوم"}});
}

bool visible(ShopApp& app, const char* name) {
    auto* widget = app.findChild<QWidget*>(name);
    return widget && widget->isVisible();
}

} // namespace

class ShellLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_shop = std::make_unique<test::StoreFixture>(seedShop);
        m_accounts = std::make_unique<StoreAccountActions>(*m_shop->store);
        m_app = std::make_unique<ShopApp>(*m_shop->store, m_accounts.get());
        m_app->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_app.get()));
    }

    void cleanup() {
        m_app.reset();
        m_accounts.reset();
        m_shop.reset();
    }

    void loggedOutThereIsNoNavigationAtAnyWidth() {
        for (const int width : {1280, 1050, 1049, 600}) {
            m_app->resize(width, 800);
            m_app->redraw();
            QVERIFY(m_app->isShowingLogin());
            QVERIFY(visible(*m_app, "loginScreen"));
            for (const char* name : {"sidebar", "header", "bottomBar", "navigationDrawer"})
                QVERIFY2(!visible(*m_app, name), name);
        }
        // The bottom bar cannot open the drawer either: it is not there to press.
        m_app->state().navigate(pages::kReports);
        m_app->redraw();
        QVERIFY(m_app->isShowingLogin());
        m_app->resize(1280, 800);
        saveScreenshot(*m_app, "login.png");
        m_app->loginScreen()->chooseMode(true);
        m_app->state().setAuthError(QStringLiteral("اسم المستخدم أو كلمة المرور غير صحيحة"));
        m_app->redraw();
        saveScreenshot(*m_app, "login-create.png");
    }

    void exactly1050IsWideAnd1049IsNarrow() {
        m_shop->logIn("owner");
        m_app->resize(1050, 800);
        QTRY_VERIFY(m_app->isWide());
        QTRY_VERIFY(visible(*m_app, "sidebar"));
        QVERIFY(visible(*m_app, "searchField"));
        QVERIFY(visible(*m_app, "dateLabel"));
        QVERIFY(!visible(*m_app, "bottomBar"));
        QVERIFY(!visible(*m_app, "menuButton"));
        QVERIFY(!visible(*m_app, "quickSearchButton"));
        QCOMPARE(m_app->findChild<QWidget*>("sidebar")->width(), Sidebar::kWidth);
        // In right-to-left the column stands at the start side: the right.
        QVERIFY(m_app->findChild<QWidget*>("sidebar")->geometry().right() >= 1050 - 2);
        QCOMPARE(m_app->findChild<QWidget*>("content")->layout()->contentsMargins().top(), 28);

        m_app->resize(1049, 800);
        QTRY_VERIFY(!m_app->isWide());
        QTRY_VERIFY(visible(*m_app, "bottomBar"));
        QVERIFY(!visible(*m_app, "sidebar"));
        QVERIFY(visible(*m_app, "menuButton"));
        QVERIFY(visible(*m_app, "quickSearchButton"));
        QVERIFY(!visible(*m_app, "searchField"));
        QVERIFY(!visible(*m_app, "dateLabel"));
        QCOMPARE(m_app->findChild<QWidget*>("content")->layout()->contentsMargins().top(), 16);
    }

    void theBottomBarHighlightsItsPageOrMore() {
        m_shop->logIn("owner");
        m_app->resize(800, 900);
        QTRY_VERIFY(visible(*m_app, "bottomBar"));
        auto* bar = m_app->findChild<BottomBar*>("bottomBar");
        const std::vector<std::pair<int, int>> rule = {
            {pages::kDashboard, 0}, {pages::kGroups, 1},  {pages::kBookings, 2}, {pages::kFood, 3},
            {pages::kReports, 4},   {pages::kDevices, 4}, {pages::kAbout, 4},    {pages::kSettings, 4},
        };
        for (const auto& [page, entry] : rule) {
            m_app->state().navigate(page);
            m_app->redraw();
            QCOMPARE(bar->highlighted(), entry);
        }
        // Choosing an entry shows its page; "المزيد" opens the drawer instead.
        m_app->findChild<QAbstractButton*>("bottomEntry3")->click();
        QCOMPARE(m_app->state().page(), pages::kFood);
        m_app->findChild<QAbstractButton*>("bottomEntry4")->click();
        QVERIFY(m_app->drawer()->isOpen());
        QCOMPARE(m_app->state().page(), pages::kFood);
    }

    void theDrawerListsThePagesTheBottomBarDoesNotCarry() {
        m_shop->logIn("manager");
        m_app->resize(800, 900);
        QTRY_VERIFY(visible(*m_app, "menuButton"));
        m_app->findChild<QAbstractButton*>("menuButton")->click();
        NavigationDrawer* drawer = m_app->drawer();
        QVERIFY(drawer->isOpen());
        QTRY_VERIFY(drawer->sidebar()->geometry().right() >= drawer->width() - 1); // slid in from the right
        const auto& entries = drawer->sidebar()->entries();
        QCOMPARE(entries.size(), std::size_t(10));
        QCOMPARE(entries.front()->page(), pages::kDevices);
        QCOMPARE(entries.front()->label(), QStringLiteral("الأجهزة"));
        for (const NavEntry* entry : entries)
            QVERIFY(!isOnBottomBar(entry->page()));
        saveScreenshot(*m_app, "shell-narrow-drawer.png");
        // Choosing an entry shows that page and closes the drawer.
        entries.back()->click();
        QCOMPARE(m_app->state().page(), pages::kAbout);
        QVERIFY(!drawer->isOpen());
    }

    void theWideColumnListsAllFourteenPagesForEveryUser() {
        m_shop->logIn("manager");
        m_app->resize(1280, 800);
        QTRY_VERIFY(visible(*m_app, "sidebar"));
        const auto& entries = m_app->findChild<Sidebar*>("sidebar")->entries();
        QCOMPARE(entries.size(), std::size_t(14));
        for (std::size_t i = 0; i < entries.size(); ++i)
            QCOMPARE(entries[i]->label(), pageTable()[i].label);
        QVERIFY(entries[0]->isCurrent());
        QCOMPARE(m_app->findChild<QLabel*>("userRole")->text(), QStringLiteral("Manager"));
        QCOMPARE(m_app->findChild<QLabel*>("userInitial")->text(), QStringLiteral("ك"));
    }

    void screenshotsOfTheEmptyShell() {
        if (qEnvironmentVariableIsEmpty("KORVANTA_SCREENSHOT_DIR"))
            QSKIP("set KORVANTA_SCREENSHOT_DIR to save the screenshots");
        m_shop->logIn("owner");
        m_app->resize(1280, 800);
        QTRY_VERIFY(visible(*m_app, "sidebar"));
        saveScreenshot(*m_app, "shell-wide.png");
        m_app->resize(820, 900);
        QTRY_VERIFY(visible(*m_app, "bottomBar"));
        saveScreenshot(*m_app, "shell-narrow.png");
        // The standard dialog and our date picker, on their own.
        m_app->findChild<QAbstractButton*>("quickSearchButton")->click();
        auto* dialog = m_app->findChild<StandardDialog*>("quickSearchDialog");
        QVERIFY(dialog);
        dialog->findChild<TextField*>("quickSearchField")->setText(QStringLiteral("PS5"));
        saveScreenshot(*dialog, "dialog-quick-search.png");
        dialog->reject();
        DatePickerDialog::pick(m_app.get(), QDate(2026, 3, 5), DayPicker::firstDay(), DayPicker::lastDay(),
                               [](std::optional<QDate>) {});
        auto* picker = m_app->findChild<DatePickerDialog*>("datePickerDialog");
        QVERIFY(picker);
        saveScreenshot(*picker, "dialog-date-picker.png");
        picker->reject();
        TimePickerDialog::pick(m_app.get(), QTime(14, 5), false, [](std::optional<QTime>) {});
        auto* clock = m_app->findChild<TimePickerDialog*>("timePickerDialog");
        QVERIFY(clock);
        QCOMPARE(clock->time(), QTime(14, 5));
        saveScreenshot(*clock, "dialog-time-picker.png");
        clock->reject();
        m_app->state().navigate(pages::kStaff);
        m_shop->logIn("manager");
        m_app->resize(1280, 800);
        QTRY_VERIFY(visible(*m_app, "deniedPanel"));
        saveScreenshot(*m_app, "shell-denied.png");
    }

private:
    std::unique_ptr<test::StoreFixture> m_shop;
    std::unique_ptr<AccountActions> m_accounts;
    std::unique_ptr<ShopApp> m_app;
};

KORVANTA_GUI_TEST_MAIN(ShellLayoutTest)
#include "shell_layout_test.moc"
