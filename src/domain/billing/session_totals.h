#pragma once

#include <cstdint>
#include <string_view>

namespace korvanta {

class ShopStore;

// The bill of a session, in hundredths: what its orders add (cancelled ones left out), and that
// plus every leg priced on the store's clock or by its stored total.
std::int64_t ordersTotal(const ShopStore& store, std::string_view sessionId);
std::int64_t sessionTotal(const ShopStore& store, std::string_view sessionId);

} // namespace korvanta
