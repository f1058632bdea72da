#pragma once

#include <QString>

#include <vector>

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class Page;
class ShopAppState;

// Who may see a page. A page the user may not see is still reachable; it shows the denied panel.
enum class PageAccess { Everyone, Reports, OwnerOnly, OwnerOrReports };

namespace pages {
// The page numbers: the number is the only navigation state.
enum Number : int {
    kDashboard = 0,
    kGroups = 1,
    kBookings = 2,
    kDevices = 3,
    kCustomers = 4,
    kHistory = 5,
    kReports = 6,
    kStaff = 7,
    kActivity = 8,
    kProtection = 9,
    kSettings = 10,
    kFood = 11,
    kOperations = 12,
    kAbout = 13,
};
} // namespace pages

// Builds a page's widget for the state; the caller owns it.
using PageFactory = Page* (*)(ShopAppState& state);

// One row of the page registry. The name is the page's stable identifier, which object names are
// made of ("page_devices", "navEntry_devices"); the icon key names its navigation image (the about
// page shows the settings image); the label is shown in the navigation and the header.
struct PageEntry {
    int number;
    QString name;
    QString iconKey;
    QString label;
    PageAccess access;
    PageFactory make;
};

// All 14 pages in page-number order.
const std::vector<PageEntry>& pageTable();
// The page of that number; page 10 and any number not in the table give the settings page.
const PageEntry& pageEntry(int number);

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
