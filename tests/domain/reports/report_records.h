#pragma once

#include "domain/billing/shop_fixture.h"
#include "support/local_zone.h"

#include <string>

namespace korvanta::test {

// Finished play written straight into the store, so that report tests state exactly the legs,
// sessions and orders they count. Times are UTC stamps; the tests run in a zone two hours ahead of
// UTC without daylight saving, so local midnight of 6 March 2026 is 2026-03-05T22:00Z.
constexpr const char* kShopZone = "EET-2";

inline Json session(const std::string& id, const std::string& name, const std::string& closed,
                    Json extra = Json::object()) {
    Json record = {{"id", id},
                   {"kind", "session"},
                   {"name", name},
                   {"phone", ""},
                   {"isGroup", false},
                   {"start", "2026-03-05T10:00:00.000Z"},
                   {"startedBy", "سارة"},
                   {"booking", nullptr}};
    if (!closed.empty()) {
        record["closed"] = closed;
        record["endedBy"] = "سارة";
    }
    record.update(extra);
    return record;
}

inline Json leg(const std::string& id, const std::string& group, const std::string& deviceId, const std::string& start,
                const std::string& closed, Json extra = Json::object()) {
    Json record = {{"id", id},       {"kind", "leg"}, {"device", deviceId},  {"deviceName", "PS5 ١"},
                   {"group", group}, {"players", 1},  {"start", start},      {"end", nullptr},
                   {"rate", 6000},   {"rounding", 1}, {"startedBy", "سارة"}, {"moves", Json::array()}};
    if (!closed.empty()) {
        record["closed"] = closed;
        record["endedBy"] = "سارة";
    }
    record.update(extra);
    return record;
}

inline Json order(const std::string& id, const std::string& group, const std::string& name, std::int64_t unitPrice,
                  std::int64_t quantity, Json extra = Json::object()) {
    Json record = {{"id", id},
                   {"kind", "order"},
                   {"group", group},
                   {"product", "p1"},
                   {"name", name},
                   {"category", "مشروبات"},
                   {"unitPrice", unitPrice},
                   {"quantity", quantity},
                   {"notes", ""},
                   {"at", "2026-03-05T12:00:00.000Z"},
                   {"actor", "سارة"},
                   {"cancelled", false}};
    record.update(extra);
    return record;
}

// 5 and 6 March 2026, local dates of the test zone.
constexpr LocalDate kMarch5{2026, 3, 5};
constexpr LocalDate kMarch6{2026, 3, 6};

} // namespace korvanta::test
