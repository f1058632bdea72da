#pragma once

#include "core/local_day.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvanta {

class ShopStore;

// The dashboard's headline figures that depend on the records alone, computed once per change of
// the records rather than every second: what runs, how full the lounge is, what is booked, which
// games the devices carry, and what the day has brought so far.
struct FloorFigures {
    std::int64_t devices = 0;          // device records, archived ones left out
    std::int64_t runningLegs = 0;      // legs without "closed"
    std::int64_t runningSessions = 0;  // sessions without "closed"
    std::int64_t runningGroups = 0;    // of those, the groups
    std::int64_t occupancy = 0;        // 100 × running legs ÷ devices, whole percent; 0 without devices
    std::int64_t upcomingBookings = 0; // every pending booking
    std::vector<std::string> games;    // every device's games once, in text order
};

FloorFigures floorFigures(const ShopStore& store);

// The day's value on the dashboard: the food and drinks sold on the day's bills, plus the stored
// total of every leg closed on the local date.
std::int64_t todaysValue(const ShopStore& store, LocalDate day);

} // namespace korvanta
