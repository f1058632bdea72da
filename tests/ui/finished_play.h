#pragma once

#include "session_window.h"

#include <string>
#include <vector>

namespace korvanta::test {

// Finished play written straight into the lounge's records, so that the history and report tests
// state exactly the sessions, legs and orders they count. Times are UTC stamps; the tests run in a
// zone two hours ahead of UTC without daylight saving ("EET-2"), so 2026-03-05T22:00Z is midnight
// starting 6 March, local.
constexpr const char* kLoungeZone = "EET-2";

inline Json playedSession(const std::string& id, const std::string& name, const std::string& start,
                          const std::string& closed, Json extra = Json::object()) {
    Json record = {{"id", id},         {"kind", "session"}, {"name", name},        {"phone", ""},
                   {"isGroup", false}, {"start", start},    {"startedBy", "سارة"}, {"booking", nullptr}};
    if (!closed.empty()) {
        record["closed"] = closed;
        record["endedBy"] = "سارة";
    }
    record.update(extra);
    return record;
}

// A leg on one of the lounge's consoles ("d1" is "PS5 1"), billed at its stored total.
inline Json playedLeg(const std::string& id, const std::string& session, const std::string& device,
                      const std::string& start, const std::string& closed, std::int64_t total = 0,
                      Json extra = Json::object()) {
    const std::string name = device == "d4" ? "Xbox 1" : "PS5 " + device.substr(1);
    Json record = {{"id", id},         {"kind", "leg"}, {"device", device},    {"deviceName", name},
                   {"group", session}, {"players", 1},  {"start", start},      {"end", nullptr},
                   {"rate", 6000},     {"rounding", 1}, {"startedBy", "سارة"}, {"moves", Json::array()}};
    if (!closed.empty()) {
        record["closed"] = closed;
        record["endedBy"] = "منى";
        record["total"] = total;
    }
    record.update(extra);
    return record;
}

inline Json soldOrder(const std::string& id, const std::string& session, const std::string& name,
                      std::int64_t unitPrice, std::int64_t quantity) {
    return {{"id", id},
            {"kind", "order"},
            {"group", session},
            {"product", "tea"},
            {"name", name},
            {"category", "مشروبات"},
            {"unitPrice", unitPrice},
            {"quantity", quantity},
            {"notes", ""},
            {"at", "2026-03-05T12:30:00.000Z"},
            {"actor", "منى"},
            {"cancelled", false}};
}

// The lounge (seedLoungeWithTea) with these records added.
inline std::function<void(storage::Transaction&)> loungeWith(std::vector<Json> records) {
    return [records = std::move(records)](storage::Transaction& t) {
        seedLoungeWithTea(t);
        for (const Json& record : records)
            t.put("entities", text(record, "id"), record);
    };
}

} // namespace korvanta::test
