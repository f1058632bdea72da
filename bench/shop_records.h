#pragma once

#include "core/json.h"

#include <cstddef>
#include <string>
#include <vector>

namespace korvanta::bench {

// A made-up but plausible shop history: the same count always yields the same mix of kinds,
// shapes and sizes, so that figures taken on different days compare.
struct ShopRecords {
    std::vector<Json> records; // in creation order
    std::string ownerId;
    std::vector<std::string> deviceIds;
    std::size_t runningLegs = 0;
};

// Exactly count records (at least kMinimumRecords): mostly activity lines, then legs, sessions,
// orders and bookings, plus the devices, products, customers, staff and the one settings record.
inline constexpr std::size_t kMinimumRecords = 1'000;
inline constexpr std::size_t kDeviceCount = 20;
ShopRecords makeShopRecords(std::size_t count);

// An activity record as the store itself writes one after a change.
Json activityRecord(const std::string& id, const std::string& action, const std::string& actor,
                    const std::string& actorId, std::string at);

} // namespace korvanta::bench
