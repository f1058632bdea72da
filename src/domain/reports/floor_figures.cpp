/*
 * Counts what the lounge holds and runs at the moment, and adds up what a day has earned.
 * floorFigures fills one struct from the store's devices, active legs, open sessions and pending
 * bookings; the occupancy comes after the device and leg counts because it is derived from both.
 */
#include "domain/reports/floor_figures.h"

#include "core/record.h"
#include "domain/reports/food_sales.h"
#include "domain/reports/reports.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"

#include <algorithm>
#include <set>

namespace korvanta {

FloorFigures floorFigures(const ShopStore& store) {
    FloorFigures figures;
    // The set drops games listed on several devices and yields them sorted for the copy into
    // figures.games.
    std::set<std::string> games;
    for (const RecordPtr& device : devices(store)) {
        ++figures.devices;
        const auto listed = device->find("games");
        if (listed == device->end() || !listed->is_array())
            continue;
        for (const Json& game : *listed)
            if (game.is_string() && !game.get_ref<const std::string&>().empty())
                games.insert(game.get<std::string>());
    }
    figures.games.assign(games.begin(), games.end());
    figures.runningLegs = std::int64_t(store.active().size());
    for (const RecordPtr& session : store.openSessions()) {
        ++figures.runningSessions;
        figures.runningGroups += flag(*session, "isGroup") ? 1 : 0;
    }
    // Halves away from zero; both counts are never negative.
    if (figures.devices > 0)
        figures.occupancy = (200 * figures.runningLegs + figures.devices) / (2 * figures.devices);
    figures.upcomingBookings = std::int64_t(store.pendingBookings().size());
    return figures;
}

// Reads each leg's stored total instead of calling cost(), so no current time is needed; a leg
// without a total adds 0.
std::int64_t todaysValue(const ShopStore& store, LocalDate day) {
    std::int64_t value = foodRevenue(store, day);
    for (const RecordPtr& leg : dayLegs(store, day))
        value += integerOr(*leg, "total", 0);
    return value;
}

} // namespace korvanta
