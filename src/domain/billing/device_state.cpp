/*
 * Derives a device's state afresh on each call from the store's records and the caller's instant.
 * Maintenance outranks everything, then a running leg decides by its remaining time, and bookings
 * count only for a device without a leg.
 */
#include "domain/billing/device_state.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/billing/availability.h"
#include "domain/shop_store.h"

#include <algorithm>

namespace korvanta {
namespace {

// Half an hour: at 14:00 a booking for 14:29 reserves the device, one for 14:30 does not yet.
constexpr std::int64_t kReservedAheadSeconds = 1800;

} // namespace

std::vector<RecordPtr> upcoming(const ShopStore& store, std::optional<std::string_view> deviceId) {
    std::vector<RecordPtr> bookings = store.pendingBookings();
    if (deviceId)
        std::erase_if(bookings, [&](const RecordPtr& booking) { return !bookingHoldsDevice(*booking, *deviceId); });
    // Starts are compared as text, so the order follows time only while they share one format;
    // equal starts keep the store's order.
    std::stable_sort(bookings.begin(), bookings.end(),
                     [](const RecordPtr& a, const RecordPtr& b) { return text(*a, "start") < text(*b, "start"); });
    return bookings;
}

std::string stateOf(const ShopStore& store, const Json& device, TimePoint now) {
    if (flag(device, "maintenance"))
        return std::string(kStateOutOfService);
    const std::string deviceId = text(device, "id");
    const RecordPtr leg = store.legFor(deviceId);
    if (!leg) {
        const TimePoint soon = now + std::chrono::seconds(kReservedAheadSeconds);
        // There is no lower bound, so a pending booking whose start has passed still shows the
        // device as reserved.
        for (const RecordPtr& booking : upcoming(store, deviceId))
            if (date(text(*booking, "start")) < soon)
                return std::string(kStateReserved);
        return std::string(kStateFree);
    }
    if (!has(*leg, "end"))
        return std::string(kStateBusy);
    // Whole seconds, cut towards zero: with 0.9 s left this is 0 and the state is already time up.
    const std::int64_t left = (date(text(*leg, "end")) - now).count() / 1'000'000;
    if (left < 1)
        return std::string(kStateTimeUp);
    // The setting is in minutes. With the default of 10, 600 seconds left is near the end and 601
    // is still busy.
    const std::int64_t warning = integerOr(*store.settings(), "warning", 10);
    return std::string(left <= warning * 60 ? kStateNearEnd : kStateBusy);
}

StateColour stateColourOf(std::string_view state) {
    if (state == kStateBusy)
        return StateColour::busy;
    if (state == kStateNearEnd)
        return StateColour::nearEnd;
    if (state == kStateTimeUp)
        return StateColour::timeUp;
    if (state == kStateReserved)
        return StateColour::reserved;
    if (state == kStateOutOfService)
        return StateColour::outOfService;
    return StateColour::free;
}

} // namespace korvanta
