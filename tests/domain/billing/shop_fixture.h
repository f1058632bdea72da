#pragma once

#include "core/record.h"
#include "core/stamp.h"
#include "support/store_checks.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace korvanta::test {

// Times of the test day, 5 March 2026, in UTC: at("17:30").
inline TimePoint at(const std::string& time) {
    return date("2026-03-05T" + time + "Z");
}
inline Microseconds minutes(std::int64_t count) {
    return std::chrono::minutes(count);
}
inline Microseconds seconds(std::int64_t count) {
    return std::chrono::seconds(count);
}

inline Json device(const std::string& id, const std::string& name, std::int64_t rate, Json extra = Json::object()) {
    Json record = {{"id", id}, {"kind", "device"}, {"name", name}, {"rate", rate}};
    record.update(extra);
    return record;
}

inline Json booking(const std::string& id, const std::string& name, std::vector<std::string> devices, TimePoint start,
                    TimePoint end, const std::string& status = "مؤكد") {
    return {{"id", id},           {"kind", "booking"},     {"name", name},      {"phone", ""},
            {"devices", devices}, {"start", stamp(start)}, {"end", stamp(end)}, {"players", 1},
            {"isGroup", false},   {"status", status}};
}

inline Json customer(const std::string& id, const std::string& phone, std::int64_t creditMinutes) {
    return {{"id", id}, {"kind", "customer"}, {"name", id}, {"phone", phone}, {"creditMinutes", creditMinutes}};
}

// A shop with the fixture's staff and the given records, the owner logged in, the clock at 18:00.
// Devices "d1" (PS5 ١) and "d2" (PS5 ٢) are there unless the test gives its own.
class Shop : public StoreFixture {
public:
    Shop(std::initializer_list<Json> records) : Shop(std::vector<Json>(records)) {}
    explicit Shop(std::vector<Json> records = {}, bool withDevices = true)
        : StoreFixture([&](storage::Transaction& t) {
              seedStaff(t);
              if (withDevices) {
                  records.insert(records.begin(), device("d2", "PS5 ٢", 6000));
                  records.insert(records.begin(), device("d1", "PS5 ١", 5000));
              }
              for (const Json& record : records)
                  t.put("entities", text(record, "id"), record);
          }) {
        logIn("owner");
    }

    ShopStore& s() { return *store; }
    const Json& record(const std::string& id) { return *store->find(id); }

    // Starts one device and returns the session id, failing the test on a refusal.
    std::string start(SessionStart request) {
        const std::string firstDevice = request.devices.empty() ? std::string() : request.devices.front().first;
        EXPECT_TRUE(succeeded(store->startSession(std::move(request))));
        const RecordPtr leg = store->legFor(firstDevice);
        return leg ? text(*leg, "group") : std::string();
    }
    std::string startTimed(const std::string& deviceId, std::int64_t minutesOfPlay, const std::string& phone = {}) {
        return start({.devices = {{deviceId, 1}}, .minutes = minutesOfPlay, .phone = phone});
    }

    // The leg running on the device now, as a copy the test may keep.
    Json running(const std::string& deviceId) {
        const RecordPtr leg = store->legFor(deviceId);
        return leg ? *leg : Json();
    }

    void ok(const Completion& done) { EXPECT_TRUE(succeeded(done)); }

    // Runs the operation and checks that it was refused with the message and that nothing changed.
    void refused(const std::function<Completion()>& operation, const std::string& message) {
        const auto before = store->items();
        const Json sync = store->syncState();
        EXPECT_TRUE(refusedWith(operation(), message));
        EXPECT_EQ(store->items(), before) << "a refused operation changed the records";
        EXPECT_EQ(store->syncState(), sync);
    }
};

} // namespace korvanta::test
