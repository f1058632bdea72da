#pragma once

#include "core/clock.h"
#include "core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

// The rules that decide whether a device may carry play or a booking for a span of time, shared by
// the store's availability check, the device states and the bookings. Spans are half-open: one
// that ends exactly when another starts does not overlap it.

inline constexpr std::string_view kDeviceUnavailable = "الجهاز غير متاح";

// A booking still waiting for its customer: only these block devices and can become a session.
bool isPending(const Json& booking);

bool bookingHoldsDevice(const Json& booking, std::string_view deviceId);

bool spansOverlap(TimePoint from, TimePoint to, TimePoint otherStart, TimePoint otherEnd);

// Where a span without an end stops: 1 January 2200, 00:00 local time.
TimePoint openEndedLimit();

class ShopStore;

// The start of the device's next pending booking after now, if any.
std::optional<TimePoint> nextBookingFor(const ShopStore& store, std::string_view deviceId);
// Whole minutes from now until that booking (0 once it is due); none without one.
std::optional<std::int64_t> availableMinutesFor(const ShopStore& store, std::string_view deviceId);

std::string busyDeviceMessage(const std::string& deviceName);
std::string bookingConflictMessage(const std::string& bookingName, const std::string& deviceName);

} // namespace korvanta
