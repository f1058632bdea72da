#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

class ShopStore;

// Read-only answers that depend on the devices and on the settings record, over a committed state.

// The devices not deleted, in store order.
std::vector<RecordPtr> devices(const ShopStore& store);

// The stored value of a setting, or its default when absent or null.
Json setting(const ShopStore& store, std::string_view key);
// The amount (hundredths) written with the shop's currency.
std::string money(const ShopStore& store, std::int64_t amount);
// The device types of the settings, or the default ones when none are stored.
std::vector<std::string> deviceTypes(const ShopStore& store);
// The hourly rate the settings propose for a device of the type; 0 when there is none.
std::int64_t defaultRate(const ShopStore& store, std::string_view type);

} // namespace korvanta
