/*
 * Answers navigation questions from two constant tables: the label, image key and access rule of a
 * page number, and the bottom bar entry to highlight for it. Rows are reached by position, so the
 * order of the page table has to follow the page constants. The tables hold data only and build no
 * widgets. Permission is decided separately from the lookup, by combining a row's access rule with
 * the user logged in to the store.
 */
#include "ui/shell/page_table.h"

#include "core/record.h"
#include "domain/shop_store.h"

namespace korvanta::ui {

// The function-local static is filled on first use and never changed after, so callers may keep
// references to its rows.
const std::vector<PageEntry>& pageTable() {
    // A new page goes at the end with the next number: a row inserted at index 3 would shift
    // devices to 4, where kCustomers looks.
    static const std::vector<PageEntry> table = {
        {pages::kDashboard, QStringLiteral("dashboard"), QStringLiteral("نظرة مباشرة"), PageAccess::Everyone},
        {pages::kGroups, QStringLiteral("groups"), QStringLiteral("المجموعات"), PageAccess::Everyone},
        {pages::kBookings, QStringLiteral("bookings"), QStringLiteral("الحجوزات"), PageAccess::Everyone},
        {pages::kDevices, QStringLiteral("devices"), QStringLiteral("الأجهزة"), PageAccess::Everyone},
        {pages::kCustomers, QStringLiteral("customers"), QStringLiteral("العملاء"), PageAccess::Everyone},
        {pages::kHistory, QStringLiteral("history"), QStringLiteral("سجل الجلسات"), PageAccess::Everyone},
        {pages::kReports, QStringLiteral("reports"), QStringLiteral("التقارير"), PageAccess::Reports},
        {pages::kStaff, QStringLiteral("staff"), QStringLiteral("الموظفون"), PageAccess::OwnerOnly},
        {pages::kActivity, QStringLiteral("activity"), QStringLiteral("سجل النشاط"), PageAccess::OwnerOrReports},
        {pages::kProtection, QStringLiteral("protection"), QStringLiteral("النسخ الاحتياطي"), PageAccess::OwnerOnly},
        {pages::kSettings, QStringLiteral("settings"), QStringLiteral("الإعدادات"), PageAccess::OwnerOnly},
        {pages::kFood, QStringLiteral("food"), QStringLiteral("المأكولات والمشروبات"), PageAccess::Everyone},
        {pages::kOperations, QStringLiteral("operations"), QStringLiteral("تشغيل الصالة"), PageAccess::Everyone},
        // The about page has no image of its own: it shows the settings image.
        {pages::kAbout, QStringLiteral("settings"), QStringLiteral("حول KORVANTA"), PageAccess::Everyone},
    };
    return table;
}

const PageEntry& pageEntry(int number) {
    const auto& table = pageTable();
    // Numbers from 0 to 13 pass; 14 equals the table size and already falls back to settings.
    if (number < 0 || number >= int(table.size()))
        return table[pages::kSettings];
    return table[std::size_t(number)];
}

// Needs a logged-in user, since the current user is dereferenced without a test; maySee() makes
// sure of that before calling. The role must match exactly, including the capital letter.
bool isOwner(const ShopStore& store) {
    return text(*store.currentUser(), "role") == "Owner";
}

// For a user who is not the owner but holds "reports", Reports and OwnerOrReports give true and
// OwnerOnly gives false.
bool maySee(const ShopStore& store, PageAccess access) {
    if (!store.isLoggedIn())
        return false;
    switch (access) {
    case PageAccess::Everyone:
        return true;
    case PageAccess::Reports:
        return store.can("reports");
    case PageAccess::OwnerOnly:
        return isOwner(store);
    case PageAccess::OwnerOrReports:
        return isOwner(store) || store.can("reports");
    }
    // Reached only by a value outside the four cases, which is then refused.
    return false;
}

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

int bottomBarIndex(int page) {
    const auto& entries = bottomBarEntries();
    // Leaves out the last entry, whose -1 is a marker and not a page.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        if (entries[i].page == page)
            return int(i);
    return int(entries.size()) - 1;
}

// True for 0, 1, 2 and 11. It follows the entries by itself, so a page added before the last one
// needs no change here.
bool isOnBottomBar(int page) {
    return bottomBarIndex(page) != int(bottomBarEntries().size()) - 1;
}

} // namespace korvanta::ui
