/*
 * Derives a day's report from the store's legs, sessions, orders and devices. dayReport reads the
 * clock once, fetches the day's legs once and feeds both to the figures and the device usage, so
 * these parts describe the same legs at the same instant. The peak hours take a separate path:
 * hourlyUsage spreads all stored legs over the local hours, and peakHoursOf ranks the result.
 * Money stays in integer hundredths and time in whole seconds; only shares and fills are floating
 * point.
 */
#include "domain/reports/reports.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/billing/billing.h"
#include "domain/record_kinds.h"
#include "domain/reports/food_sales.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <unordered_set>

namespace korvanta {
namespace {

using Milliseconds = std::chrono::milliseconds;

// Empty when the field is absent or its text is not a readable date, so callers handle both cases
// alike.
std::optional<TimePoint> timeOf(const Json& record, std::string_view key) {
    return has(record, key) ? tryDate(text(record, key)) : std::nullopt;
}

std::chrono::sys_time<Milliseconds> wholeMilliseconds(TimePoint time) {
    return std::chrono::floor<Milliseconds>(time);
}

// Sum of the leg cost of the day's legs plus the food sold on the day.
std::int64_t valueOf(const ShopStore& store, LocalDate day, const std::vector<RecordPtr>& legs, TimePoint now) {
    std::int64_t value = foodRevenue(store, day);
    for (const RecordPtr& leg : legs)
        value += cost(*leg, now);
    return value;
}

// x / y rounded to the nearest whole number, halves up, for x >= 0 and y > 0.
std::int64_t roundedQuotient(std::int64_t x, std::int64_t y) {
    return (2 * x + y) / (2 * y);
}

} // namespace

bool closedOn(const Json& leg, LocalDate day) {
    const std::optional<TimePoint> closed = timeOf(leg, "closed");
    return closed && localDateOf(*closed) == day;
}

std::vector<RecordPtr> dayLegs(const ShopStore& store, LocalDate day) {
    // The local date's instants run from its midnight to the next one.
    return store.closedBetween(kinds::leg, localTimeOn(day), localTimeOn(day, 24));
}

LocalDate previousDay(LocalDate day) {
    // The calendar date before, not the date 24 hours before midnight: where the clock springs
    // forward at midnight the day before has only 23 hours, and 24 would land two dates back.
    using namespace std::chrono;
    // Going through sys_days lets the calendar carry over month and year ends: 1 March 2026 gives
    // 28 February 2026.
    const year_month_day before{sys_days{year{day.year} / month{day.month} / std::chrono::day{day.day}} - days{1}};
    return {int(before.year()), unsigned(before.month()), unsigned(before.day())};
}

// Cuts each leg at the hour boundaries and adds the pieces: a leg from 10:45 to 12:15 gives 900
// seconds to hour 10, 3600 to hour 11 and 900 to hour 12. Legs without a readable start are
// skipped.
HourlyUsage hourlyUsage(const std::vector<RecordPtr>& legs, LocalDate day, TimePoint now) {
    // The 25 hour boundaries of the local day: a day with a clock change has an hour of 0 or 120 minutes.
    std::array<std::chrono::sys_time<Milliseconds>, 25> bounds;
    for (int hour = 0; hour <= 24; ++hour)
        bounds[hour] = wholeMilliseconds(localTimeOn(day, hour));
    HourlyUsage usage{};
    for (const RecordPtr& leg : legs) {
        const std::optional<TimePoint> start = timeOf(*leg, "start");
        if (!start)
            continue;
        const auto from = wholeMilliseconds(*start);
        // An open leg runs up to now. A leg whose "closed" cannot be read ends at its own start,
        // so it adds nothing instead of counting as still running.
        const auto to = wholeMilliseconds(has(*leg, "closed") ? timeOf(*leg, "closed").value_or(*start) : now);
        if (to <= bounds[0] || from >= bounds[24])
            continue;
        for (int hour = 0; hour < 24; ++hour) {
            // The overlap is zero or negative when the leg misses the hour, and also for an hour
            // of no length on a clock-change day. Each piece is cut to whole seconds by itself, so
            // a leg's pieces can add up to slightly less than its length.
            const auto overlap = std::min(to, bounds[hour + 1]) - std::max(from, bounds[hour]);
            if (overlap > Milliseconds(0))
                usage[hour] += overlap.count() / 1000;
        }
    }
    return usage;
}

std::vector<FoodLine> foodSalesByName(const std::vector<RecordPtr>& soldOrders) {
    std::vector<FoodLine> lines;
    for (const RecordPtr& order : soldOrders) {
        const std::string name = text(*order, "name");
        const std::int64_t value = integerOr(*order, "unitPrice", 0) * integerOr(*order, "quantity", 0);
        // The linear search keeps the lines in order of first appearance, which a map keyed by
        // name would lose.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const FoodLine& l) { return l.name == name; });
        if (line == lines.end())
            lines.push_back({name, value});
        else
            line->value += value;
    }
    return lines;
}

DayFigures dayFigures(const ShopStore& store, LocalDate day, const std::vector<RecordPtr>& legs, TimePoint now) {
    DayFigures figures;
    figures.value = valueOf(store, day, legs, now);
    const LocalDate previous = previousDay(day);
    // The previous day's legs are priced at the same now, so both values follow one rule and can
    // be compared.
    figures.previousValue = valueOf(store, previous, dayLegs(store, previous), now);

    std::set<std::string> sessions;
    for (const RecordPtr& leg : legs) {
        figures.playSeconds += elapsedSeconds(*leg, now);
        sessions.insert(text(*leg, "group"));
    }
    // Counted before the lookup below, so a session id that the store does not find still counts
    // here but adds no group or phone.
    figures.sessions = static_cast<std::int64_t>(sessions.size());
    std::unordered_set<std::string> phones;
    for (const std::string& id : sessions) {
        const RecordPtr session = store.find(id);
        if (!session)
            continue;
        if (flag(*session, "isGroup"))
            ++figures.groups;
        if (const std::string phone = text(*session, "phone"); !phone.empty())
            phones.insert(phone);
    }
    figures.customersWithPhone = static_cast<std::int64_t>(phones.size());
    // Without legs the average stays 0, and the division by zero is avoided. Two legs with 7230
    // seconds together give (14460 + 120) / 240 = 60 minutes.
    if (!legs.empty())
        figures.averageMinutes = roundedQuotient(figures.playSeconds, static_cast<std::int64_t>(legs.size()) * 60);
    return figures;
}

std::vector<DeviceUse> deviceUsage(const ShopStore& store, const std::vector<RecordPtr>& legs, TimePoint now) {
    std::vector<DeviceUse> devices;
    std::int64_t playSeconds = 0;
    // The total covers all given legs, including those on devices that are not listed below, so
    // the shares can add up to less than 1.
    for (const RecordPtr& leg : legs)
        playSeconds += elapsedSeconds(*leg, now);
    // The qualification is needed because the local vector devices hides the function of the same
    // name.
    for (const RecordPtr& device : korvanta::devices(store)) {
        DeviceUse use{device};
        const std::string id = text(*device, "id");
        for (const RecordPtr& leg : legs)
            if (text(*leg, "device") == id)
                use.seconds += elapsedSeconds(*leg, now);
        use.share = playSeconds > 0 ? static_cast<double>(use.seconds) / static_cast<double>(playSeconds) : 0;
        devices.push_back(std::move(use));
    }
    return devices;
}

std::vector<DeviceUse> byUse(std::vector<DeviceUse> devices) {
    std::stable_sort(devices.begin(), devices.end(),
                     [](const DeviceUse& a, const DeviceUse& b) { return a.seconds > b.seconds; });
    return devices;
}

PeakHours peakHours(const ShopStore& store, LocalDate day, TimePoint now) {
    // Passes all legs, not dayLegs: a leg still open or closed on another date may have run during
    // this day too.
    return peakHoursOf(store, hourlyUsage(store.all(kinds::leg), day, now));
}

PeakHours peakHoursOf(const ShopStore& store, const HourlyUsage& usage) {
    PeakHours peak;
    peak.usage = usage;
    peak.deviceCount = devices(store).size();
    // The busiest hour must be known before the next loop can scale the others to it. There,
    // seconds > 0 implies busiest > 0, so the fill never divides by zero, and hours that tie for
    // busiest are all marked as peak.
    for (const std::int64_t seconds : peak.usage) {
        peak.total += seconds;
        peak.busiest = std::max(peak.busiest, seconds);
    }
    for (int hour = 0; hour < 24; ++hour)
        if (const std::int64_t seconds = peak.usage[hour]; seconds > 0)
            peak.hours.push_back({hour, seconds, static_cast<double>(seconds) / static_cast<double>(peak.busiest),
                                  seconds == peak.busiest});
    // Legs overlapping on more devices than exist now (after devices were archived) could pass 100.
    if (peak.deviceCount > 0)
        peak.occupancyTenths = std::min<std::int64_t>(
            1000, roundedQuotient(peak.total * 1000, static_cast<std::int64_t>(peak.deviceCount) * 86400));
    return peak;
}

DayReport dayReport(const ShopStore& store, LocalDate day) {
    const TimePoint now = store.clock().now();
    DayReport report{day, dayLegs(store, day)};
    report.figures = dayFigures(store, day, report.legs, now);
    report.devices = byUse(deviceUsage(store, report.legs, now));
    report.peak = peakHours(store, day, now);
    report.soldOrders = store.soldOrders(day);
    // Uses the same orders and the same price times quantity as foodSalesByName, so the revenue
    // equals the sum of the food lines.
    for (const RecordPtr& order : report.soldOrders)
        report.foodRevenue += integerOr(*order, "unitPrice", 0) * integerOr(*order, "quantity", 0);
    report.foodSales = foodSalesByName(report.soldOrders);
    return report;
}

} // namespace korvanta
