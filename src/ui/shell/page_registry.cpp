/*
 * Holds the fixed tables that navigation runs on and answers questions about them: what a page
 * number stands for, who may see it, and which bottom bar entry it belongs to. A page number is
 * used directly as an index into the page table, so the order of the rows is part of the contract.
 * A row also carries the function that builds its page, so a caller can go from a number to a
 * widget without knowing the page classes. Access is tested apart from the lookup: pageEntry()
 * answers for pages the user may not see, and maySee() must be asked separately.
 */
#include "ui/shell/page_registry.h"

#include "core/record.h"
#include "domain/front_desk/permissions.h"
#include "domain/shop_store.h"
#include "ui/pages/about/about_page.h"
#include "ui/pages/activity/activity_page.h"
#include "ui/pages/bookings/bookings_page.h"
#include "ui/pages/customers/customers_page.h"
#include "ui/pages/dashboard/dashboard_page.h"
#include "ui/pages/devices/devices_page.h"
#include "ui/pages/food/food_page.h"
#include "ui/pages/groups/groups_page.h"
#include "ui/pages/history/history_page.h"
#include "ui/pages/operations/operations_page.h"
#include "ui/pages/protection/protection_page.h"
#include "ui/pages/reports/reports_page.h"
#include "ui/pages/settings/settings_page.h"
#include "ui/pages/staff/staff_page.h"

namespace korvanta::ui {

namespace {

// The table needs one plain function pointer per page, and a constructor's address cannot be
// taken, hence these small functions. Nothing is kept between calls: two calls for the same page
// give two separate widgets.
Page* dashboard(ShopAppState& state) {
    return new DashboardPage(state);
}
Page* devices(ShopAppState& state) {
    return new DevicesPage(state);
}
Page* bookings(ShopAppState& state) {
    return new BookingsPage(state);
}
Page* customers(ShopAppState& state) {
    return new CustomersPage(state);
}
Page* staff(ShopAppState& state) {
    return new StaffPage(state);
}
Page* protection(ShopAppState& state) {
    return new ProtectionPage(state);
}
Page* settings(ShopAppState& state) {
    return new SettingsPage(state);
}
Page* about(ShopAppState& state) {
    return new AboutPage(state);
}
Page* groups(ShopAppState& state) {
    return new GroupsPage(state);
}
Page* operations(ShopAppState& state) {
    return new OperationsPage(state);
}
Page* food(ShopAppState& state) {
    return new FoodPage(state);
}
Page* history(ShopAppState& state) {
    return new HistoryPage(state);
}
Page* reports(ShopAppState& state) {
    return new ReportsPage(state);
}
Page* activity(ShopAppState& state) {
    return new ActivityPage(state);
}

} // namespace

// Built on the first call and kept for the rest of the run, so references to its rows stay valid.
const std::vector<PageEntry>& pageTable() {
    using namespace pages;
    // pageEntry() finds a row by position and never looks at its number, so each row must stand at
    // the index its constant names. kFood is 11 and has to be the twelfth row; a row put in before
    // it would make page 11 open something else.
    static const std::vector<PageEntry> table = {
        {kDashboard, QStringLiteral("dashboard"), QStringLiteral("dashboard"), QStringLiteral("نظرة مباشرة"),
         PageAccess::Everyone, dashboard},
        {kGroups, QStringLiteral("groups"), QStringLiteral("groups"), QStringLiteral("المجموعات"), PageAccess::Everyone,
         groups},
        {kBookings, QStringLiteral("bookings"), QStringLiteral("bookings"), QStringLiteral("الحجوزات"),
         PageAccess::Everyone, bookings},
        {kDevices, QStringLiteral("devices"), QStringLiteral("devices"), QStringLiteral("الأجهزة"),
         PageAccess::Everyone, devices},
        {kCustomers, QStringLiteral("customers"), QStringLiteral("customers"), QStringLiteral("العملاء"),
         PageAccess::Everyone, customers},
        {kHistory, QStringLiteral("history"), QStringLiteral("history"), QStringLiteral("سجل الجلسات"),
         PageAccess::Everyone, history},
        {kReports, QStringLiteral("reports"), QStringLiteral("reports"), QStringLiteral("التقارير"),
         PageAccess::Reports, reports},
        {kStaff, QStringLiteral("staff"), QStringLiteral("staff"), QStringLiteral("الموظفون"), PageAccess::OwnerOnly,
         staff},
        {kActivity, QStringLiteral("activity"), QStringLiteral("activity"), QStringLiteral("سجل النشاط"),
         PageAccess::OwnerOrReports, activity},
        {kProtection, QStringLiteral("protection"), QStringLiteral("protection"), QStringLiteral("النسخ الاحتياطي"),
         PageAccess::OwnerOnly, protection},
        {kSettings, QStringLiteral("settings"), QStringLiteral("settings"), QStringLiteral("الإعدادات"),
         PageAccess::OwnerOnly, settings},
        {kFood, QStringLiteral("food"), QStringLiteral("food"), QStringLiteral("المأكولات والمشروبات"),
         PageAccess::Everyone, food},
        {kOperations, QStringLiteral("operations"), QStringLiteral("operations"), QStringLiteral("تشغيل الصالة"),
         PageAccess::Everyone, operations},
        // The about page has no image of its own: it shows the settings image.
        {kAbout, QStringLiteral("about"), QStringLiteral("settings"), QStringLiteral("حول KORVANTA"),
         PageAccess::Everyone, about},
    };
    return table;
}

// The returned row may carry another number than the one asked for: -1 and 14 both give the row
// numbered 10, while 13 is the last number with a row of its own.
const PageEntry& pageEntry(int number) {
    const auto& table = pageTable();
    // The negative test must come before the cast to std::size_t, which would turn -1 into a huge
    // index.
    if (number < 0 || number >= int(table.size()))
        return table[pages::kSettings];
    return table[std::size_t(number)];
}

// Denies by default: with nobody logged in even a page for everyone is refused, and a value that
// no case handles falls through to false.
bool maySee(const ShopStore& store, PageAccess access) {
    // Has to stand first, because the owner tests below dereference the current user.
    if (!store.isLoggedIn())
        return false;
    switch (access) {
    case PageAccess::Everyone:
        return true;
    case PageAccess::Reports:
        return store.can("reports");
    case PageAccess::OwnerOnly:
        return isOwner(*store.currentUser());
    case PageAccess::OwnerOrReports:
        // The owner passes whatever the "reports" permission says; the permission decides only for
        // other users.
        return isOwner(*store.currentUser()) || store.can("reports");
    }
    return false;
}

// The labels belong to the bar and may differ from the page table, as for page 0. The entry
// without a page must stay last, because bottomBarIndex() takes the last position as the answer
// for pages not on the bar.
const std::vector<BottomEntry>& bottomBarEntries() {
    static const std::vector<BottomEntry> entries = {
        {QStringLiteral("الأجهزة"), QStringLiteral("dashboard"), pages::kDashboard},
        {QStringLiteral("المجموعات"), QStringLiteral("groups"), pages::kGroups},
        {QStringLiteral("الحجوزات"), QStringLiteral("bookings"), pages::kBookings},
        {QStringLiteral("الأصناف"), QStringLiteral("food"), pages::kFood},
        {QStringLiteral("المزيد"), QStringLiteral("more"), -1},
    };
    return entries;
}

// Food (11) gives 3, its position here and not its page number; devices (3) is not on the bar and
// gives 4, the last entry.
int bottomBarIndex(int page) {
    const auto& entries = bottomBarEntries();
    // Stops one short of the end, so the last entry is never compared. Writing i + 1 on the left
    // avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].page == page)
            return int(i);
    return int(entries.size()) - 1;
}

// Compares with the fallback position: 11 gives 3, which is not 4, so it is on the bar; 3 gives 4,
// so it is not.
bool isOnBottomBar(int page) {
    return bottomBarIndex(page) != int(bottomBarEntries().size()) - 1;
}

} // namespace korvanta::ui
