// The price of a leg, its timer text and the hourly rate of a new leg.
#include "core/stamp.h"
#include "domain/billing/billing.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

// Falls on a whole second, so the offsets used in the tables are exact and a fraction enters only
// where a case adds one.
const TimePoint kStart = date("2026-03-05T18:00:00Z");

TimePoint after(std::int64_t seconds) {
    return kStart + std::chrono::seconds(seconds);
}

// A running leg billed per minute. The members of extra replace those set here, and a null in it
// is stored as null rather than removing the member, which is what the cases for null rounding and
// null total rely on.
Json leg(std::int64_t rate, Json extra = Json::object()) {
    Json record = {{"id", "l"}, {"kind", "leg"}, {"start", stamp(kStart)}, {"rate", rate}, {"rounding", 1}};
    record.update(extra);
    return record;
}

// Elapsed time is cut to whole seconds and then rounded up to whole blocks before it is priced. 16
// minutes in blocks of 15 are billed as 30, so 6000 an hour gives 3000. Rounding to a whole amount
// comes last: one minute at 150 is 2.5 and becomes 3.
TEST(LegCost, FollowsTheClockInWholeBlocksUntilATotalIsStored) {
    const struct {
        const char* rule;
        Json leg;
        TimePoint now;
        // Follows the clock even when a stored total fixes the cost, but stops at the close of a
        // closed leg and does not go below 0.
        std::int64_t elapsed;
        std::int64_t cost;
    } cases[] = {
        {"started this second costs nothing", leg(5000), kStart + Microseconds(999'999), 0, 0},
        {"one second later costs a full block", leg(6000), after(1), 1, 100},
        {"61 seconds at 5000 cost two minutes, 166.67 rounded", leg(5000), after(61), 61, 167},
        {"a half piaster rounds away from zero", leg(150), after(60), 60, 3},
        {"block of 15: 16 minutes cost 30", leg(6000, {{"rounding", 15}}), after(16 * 60), 960, 3000},
        {"block of 15: exactly 15 minutes cost 15", leg(6000, {{"rounding", 15}}), after(15 * 60), 900, 1500},
        {"block of 30: 31 minutes cost an hour", leg(6000, {{"rounding", 30}}), after(31 * 60), 1860, 6000},
        {"missing block bills per minute", leg(5000, {{"rounding", nullptr}}), after(61), 61, 167},
        {"a block below one minute bills per minute", leg(5000, {{"rounding", 0}}), after(61), 61, 167},
        {"a stored total wins over the clock", leg(6000, {{"total", 1234}}), after(3 * 3600), 3 * 3600, 1234},
        {"a stored total of 0 costs nothing", leg(6000, {{"total", 0}}), after(3 * 3600), 3 * 3600, 0},
        {"a null total is priced on the clock", leg(6000, {{"total", nullptr}}), after(60), 60, 100},
        {"a closed leg stops at its close", leg(6000, {{"closed", stamp(after(600))}}), after(3 * 3600), 600, 1000},
        {"a start in the future costs nothing", leg(6000), kStart - std::chrono::minutes(5), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(elapsedSeconds(c.leg, c.now), c.elapsed) << c.rule;
        EXPECT_EQ(cost(c.leg, c.now), c.cost) << c.rule;
    }
}

// Walks through two hours second by second. Inside a block the price stands still, so equal values
// are allowed and only a drop fails.
TEST(LegCost, ARunningLegNeverGetsCheaper) {
    const Json running = leg(5000, {{"rounding", 15}});
    std::int64_t previous = 0;
    for (std::int64_t second = 0; second <= 2 * 3600; ++second) {
        const std::int64_t now = cost(running, after(second));
        // Asserted, so that the first drop ends the test instead of reporting each of the seconds
        // after it.
        ASSERT_GE(now, previous) << second;
        previous = now;
    }
    // 7200 seconds are exactly 8 blocks of 15 minutes at 1250 each. This also rules out a cost
    // that passes the loop by staying at 0.
    EXPECT_EQ(previous, 10000);
}

TEST(TimerText, WritesHoursMinutesAndSecondsWithASignForOvertime) {
    const struct {
        const char* rule;
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {"zero", 0, "00:00:00"},
        {"hours, minutes and seconds", 3725, "01:02:05"},
        {"overtime carries U+2212", -90, "\u221200:01:30"},
        {"one second of overtime", -1, "\u221200:00:01"},
        {"hours beyond two digits", 100 * 3600, "100:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timerText(c.seconds), c.text) << c.rule;
}

// A group leg takes the group rate even for one player. Where that rate is missing or null, two or
// more players take the multiplayer rate, and failing that the plain one. Billing per player
// multiplies whichever rate was chosen: a group of 2 at 3000 pays 6000.
TEST(HourlyRate, ChoosesGroupThenMultiplayerThenTheRateThenBillsPerPlayer) {
    const Json full = {{"rate", 4000}, {"multiplayerRate", 6000}, {"groupRate", 3000}};
    // Rates that are present but null, to be treated like the missing member in noGroupRate below.
    const Json plain = {{"rate", 4000}, {"multiplayerRate", nullptr}, {"groupRate", nullptr}};
    const Json noGroupRate = {{"rate", 4000}, {"multiplayerRate", 6000}};
    const struct {
        const char* rule;
        // A reference to one of the three records above, which outlive the table.
        const Json& device;
        std::int64_t players;
        bool forGroup;
        const char* billing;
        std::int64_t rate;
    } cases[] = {
        {"one player pays the rate", full, 1, false, "device", 4000},
        {"two players pay the multiplayer rate", full, 2, false, "device", 6000},
        {"a group leg pays the group rate", full, 2, true, "device", 3000},
        {"a group leg of one player pays the group rate", full, 1, true, "device", 3000},
        {"a group without a group rate falls to the multiplayer rate", noGroupRate, 2, true, "device", 6000},
        {"null rates are absent", plain, 2, true, "device", 4000},
        {"per player: 3 players at 4000 pay 12000", plain, 3, false, "player", 12000},
        {"per player: 3 players at multiplayer 6000 pay 18000", noGroupRate, 3, false, "player", 18000},
        {"per player applies to the group rate too", full, 2, true, "player", 6000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hourlyRate(c.device, c.players, c.forGroup, c.billing), c.rate) << c.rule;
}

} // namespace
} // namespace korvanta
