#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvanta {

// Notification ids of a timed leg. Both derive from the leg's id and its end as stored, so moving
// the end gives new ids and the old notifications can be replaced instead of lingering. The hash
// runs over UTF-16 code units so that an id matches the one every other build of the program
// computes for the same leg. End alarm ids are even, warning ids odd, all within 1000 and
// 2,000,000,999 (inside the signed 32-bit range a notification facility accepts).

inline constexpr std::int64_t kTestNotificationId = 912011;

// The leg's "id" + ":" + its "end" exactly as stored.
std::string notificationKey(const Json& leg);

// The end alarm id of a key.
std::int64_t notificationId(std::string_view key);
std::int64_t warningNotificationId(std::string_view key);

} // namespace korvanta
