#pragma once

#include "core/clock.h"
#include "domain/shop_store.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvanta::tool {

// The demo's own clock: time stands still until the demo moves it, as a counter clerk's day would
// be replayed minute by minute.
class DemoClock final : public Clock {
public:
    TimePoint now() const override { return m_now; }
    void set(TimePoint time) { m_now = time; }

private:
    TimePoint m_now{};
};

// Every choice of the demo comes from this generator, so one seed always builds the same shop.
// The engine is fully specified by the standard; the reductions below are our own, unlike the
// standard distributions, whose results differ between libraries.
class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed) : m_engine(seed) {}
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(m_engine() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T> const T& pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(between(0, static_cast<std::int64_t>(from.size()) - 1))];
    }

private:
    std::mt19937_64 m_engine;
};

class DemoFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the demo steps share: the store, the clock and the random choices, and the shop as set up.
struct DemoShop {
    ShopStore& store;
    DemoClock& clock;
    DemoRandom& random;
    std::string ownerId = {};
    std::string employeeId = {};
    std::string employeePassword = {};      // made fresh for every demo shop, never built in
    std::vector<std::string> devices = {};  // in service, in the order they were added
    std::vector<std::string> products = {}; // on the menu and available
    std::vector<std::string> creditCustomers = {};

    void at(TimePoint time) { clock.set(time); }
    // Runs as this staff member from now on.
    void as(const std::string& staffId);
    // Every step must succeed: a refusal means the demo's plan is wrong, not the shop.
    void ok(const Completion& done, const std::string& step) const;
    // The id of the newest record of the kind.
    std::string newest(std::string_view kind) const;
    std::string customerName();
    std::string phone();
};

std::chrono::minutes minutes(std::int64_t count);

// Settings, staff, devices, products, customers with credit and controllers, at the given time.
void setUpShop(DemoShop& shop, TimePoint at);
// One business day of finished play between open and close (both local instants). A day that is not
// the last may end with a session that crosses midnight, closing before lastEnd.
void liveDay(DemoShop& shop, TimePoint open, TimePoint close, TimePoint lastEnd, bool first);
// The present: a correction, an archived session, sessions running now, bookings, queue, controllers.
void setUpPresent(DemoShop& shop, TimePoint now);

} // namespace korvanta::tool
