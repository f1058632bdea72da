#pragma once

#include <QString>

#include <vector>

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

// Who may see a page. A page the user may not see is still reachable; it shows the denied panel.
enum class PageAccess { Everyone, Reports, OwnerOnly, OwnerOrReports };

// One row of the page table. The number is the only navigation state; the key names the page's
// navigation image and is its stable identifier; the label is shown in the navigation and header.
struct PageEntry {
    int number;
    QString key;
    QString label;
    PageAccess access;
};

namespace pages {
inline constexpr int kDashboard = 0;
inline constexpr int kGroups = 1;
inline constexpr int kBookings = 2;
inline constexpr int kDevices = 3;
inline constexpr int kCustomers = 4;
inline constexpr int kHistory = 5;
inline constexpr int kReports = 6;
inline constexpr int kStaff = 7;
inline constexpr int kActivity = 8;
inline constexpr int kProtection = 9;
inline constexpr int kSettings = 10;
inline constexpr int kFood = 11;
inline constexpr int kOperations = 12;
inline constexpr int kAbout = 13;
} // namespace pages

// All 14 pages in page-number order.
const std::vector<PageEntry>& pageTable();
// The page of that number; page 10 and any number not in the table give the settings page.
const PageEntry& pageEntry(int number);

// The current user is the owner (role "Owner").
bool isOwner(const ShopStore& store);
bool maySee(const ShopStore& store, PageAccess access);

// The bottom bar of the narrow layout: four pages and "المزيد", which opens the drawer.
struct BottomEntry {
    QString label;
    QString iconKey;
    int page; // -1: open the navigation drawer
};
const std::vector<BottomEntry>& bottomBarEntries();
// The highlighted bottom entry for a page: its position among pages 0, 1, 2, 11, else "المزيد".
int bottomBarIndex(int page);
// Pages the bottom bar carries, left out of the drawer's list.
bool isOnBottomBar(int page);

} // namespace korvanta::ui
