#pragma once

#include "core/local_day.h"

#include <cstdint>

namespace korvanta {

class ShopStore;

// What the menu sold on the day, in hundredths: the orders of ShopStore::soldOrders.
std::int64_t foodRevenue(const ShopStore& store, LocalDate day);

} // namespace korvanta
