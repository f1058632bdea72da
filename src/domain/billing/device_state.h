#pragma once

#include "core/clock.h"
#include "core/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

class ShopStore;

// The live state of a device as the dashboard, the device list, the search and the alerts show it,
// and the pending bookings they list. The state is one of six Arabic texts; its colour is a role
// that the theme turns into a colour, so that no colour value lives outside the theme.

inline constexpr std::string_view kStateFree = "متاح";
inline constexpr std::string_view kStateBusy = "مشغول";
inline constexpr std::string_view kStateNearEnd = "قرب الانتهاء";
inline constexpr std::string_view kStateTimeUp = "انتهى الوقت";
inline constexpr std::string_view kStateReserved = "محجوز";
inline constexpr std::string_view kStateOutOfService = "خارج الخدمة";

enum class StateColour { free, busy, nearEnd, timeUp, reserved, outOfService };

std::string stateOf(const ShopStore& store, const Json& device, TimePoint now);

// Any text that is not a state gets the colour of a free device.
StateColour stateColourOf(std::string_view state);

// The pending bookings, of the device only when one is given, ordered by their "start" text.
std::vector<RecordPtr> upcoming(const ShopStore& store, std::optional<std::string_view> deviceId = std::nullopt);

} // namespace korvanta
