#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "core/local_day.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvanta {

class ShopStore;

// The figures of one business day, computed on demand from the committed records; nothing is
// stored. Play counts on the local date its leg was closed; the peak hours instead spread every
// leg's time over the hours of the day it actually ran, so a session crossing midnight fills both
// days' hours but counts its value once, on the day it ended. Archived records never count.

// Legs closed on the local date, not archived, in store order.
std::vector<RecordPtr> dayLegs(const ShopStore& store, LocalDate day);
bool closedOn(const Json& leg, LocalDate day);

// The calendar date before the day.
LocalDate previousDay(LocalDate day);

// Seconds of device use in each local hour of the day; open legs count up to now.
using HourlyUsage = std::array<std::int64_t, 24>;
HourlyUsage hourlyUsage(const std::vector<RecordPtr>& legs, LocalDate day, TimePoint now);

struct DayFigures {
    std::int64_t value = 0;              // V: sold food plus the day's legs, in hundredths
    std::int64_t sessions = 0;           // S: distinct sessions among the day's legs
    std::int64_t playSeconds = 0;        // P
    std::int64_t previousValue = 0;      // Y: V of the previous day
    std::int64_t groups = 0;             // G: of those sessions, the groups
    std::int64_t customersWithPhone = 0; // C: distinct phones among those sessions
    std::int64_t averageMinutes = 0;     // A: P per leg in whole minutes
};

struct DeviceUse {
    RecordPtr device;
    std::int64_t seconds = 0;
    double share = 0; // of all play seconds of the day; 0 when there were none
};

struct PeakHour {
    int hour = 0;
    std::int64_t seconds = 0;
    double fill = 0;   // of the busiest hour
    bool peak = false; // one of the busiest hours
};

struct PeakHours {
    HourlyUsage usage{};
    std::int64_t total = 0;
    std::int64_t busiest = 0;
    std::size_t deviceCount = 0;      // devices not archived, out of service ones included
    std::vector<PeakHour> hours;      // hours with use, ascending
    std::int64_t occupancyTenths = 0; // of a percent of a full day per device, at most 1000
};

struct FoodLine {
    std::string name;
    std::int64_t value = 0;
};

// Sold orders grouped by the name copied into them, in order of first appearance.
std::vector<FoodLine> foodSalesByName(const std::vector<RecordPtr>& soldOrders);

DayFigures dayFigures(const ShopStore& store, LocalDate day, const std::vector<RecordPtr>& legs, TimePoint now);
// Every device not archived, in store order.
std::vector<DeviceUse> deviceUsage(const ShopStore& store, const std::vector<RecordPtr>& legs, TimePoint now);
// The same, most used first; equal use keeps store order.
std::vector<DeviceUse> byUse(std::vector<DeviceUse> devices);
PeakHours peakHours(const ShopStore& store, LocalDate day, TimePoint now);
// The busiest hours of usage already counted, for a caller that keeps the closed legs' part and
// adds the open legs' part as the clock moves.
PeakHours peakHoursOf(const ShopStore& store, const HourlyUsage& usage);

// Everything the reports page shows for a day, at one instant.
struct DayReport {
    LocalDate day = {};
    std::vector<RecordPtr> legs = {};
    DayFigures figures = {};
    std::vector<DeviceUse> devices = {}; // most used first
    PeakHours peak = {};
    std::int64_t foodRevenue = 0;
    std::vector<RecordPtr> soldOrders = {};
    std::vector<FoodLine> foodSales = {};
};
DayReport dayReport(const ShopStore& store, LocalDate day);

} // namespace korvanta
