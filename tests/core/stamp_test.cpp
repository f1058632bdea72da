/*
 * Checks the conversion between time points and their ISO text: stamp writes UTC, while date and
 * tryDate read UTC, offset and local forms. Expected instants come from calendar fields through
 * utc, so they do not depend on the parser under test. Tests that need a local zone set one with
 * LocalZone.
 */
#include "core/stamp.h"
#include "support/local_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace korvanta {
namespace {

// Adds days, time of day and microseconds into one count since 1970. It does not check ranges, so
// callers must pass real dates.
TimePoint utc(int year, unsigned month, unsigned day, int hour, int minute, int second, std::int64_t micros = 0) {
    return TimePoint(Microseconds(
        (daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) * 1000000 + micros));
}

using test::LocalZone;

TEST(Stamp, WritesMillisecondsAndMicrosecondsOnlyWhenPresent) {
    EXPECT_EQ(stamp(utc(2025, 3, 1, 18, 5, 9, 120000)), "2025-03-01T18:05:09.120Z");
    EXPECT_EQ(stamp(utc(2025, 3, 1, 18, 5, 9, 120431)), "2025-03-01T18:05:09.120431Z");
    EXPECT_EQ(stamp(utc(2025, 3, 1, 18, 5, 9, 1)), "2025-03-01T18:05:09.000001Z");
    EXPECT_EQ(stamp(utc(1970, 1, 1, 0, 0, 0)), "1970-01-01T00:00:00.000Z");
    // This is a count of -1 microsecond: the split into date, time and fraction must round down,
    // as rounding toward zero would land in 1970.
    EXPECT_EQ(stamp(utc(1969, 12, 31, 23, 59, 59, 999999)), "1969-12-31T23:59:59.999999Z");
    EXPECT_EQ(stamp(utc(2200, 1, 1, 0, 0, 0)), "2200-01-01T00:00:00.000Z");
    EXPECT_EQ(stamp(utc(2024, 2, 29, 12, 0, 0)), "2024-02-29T12:00:00.000Z");
}

TEST(Stamp, RoundTripsToTheMicrosecond) {
    for (const TimePoint time : {utc(2025, 3, 1, 18, 5, 9, 120431), utc(2026, 12, 31, 23, 59, 59, 999999),
                                 utc(2000, 2, 29, 0, 0, 0, 7), utc(1969, 7, 20, 20, 17, 40, 500)})
        EXPECT_EQ(date(stamp(time)), time) << stamp(time);
}

TEST(Stamp, ALocalTimeGivesTheSameInstantInUtc) {
    // In POSIX zone strings the sign is reversed, so EET-2 is two hours ahead of UTC and 20:05
    // local is 18:05 UTC.
    LocalZone cairo("EET-2");
    const TimePoint local = date("2025-03-01T20:05:09.5");
    EXPECT_EQ(stamp(local), "2025-03-01T18:05:09.500Z");
    EXPECT_EQ(date(stamp(local)), local);
}

TEST(Stamp, ReadsOffsetsAndShortForms) {
    // Digits past the microsecond are cut off, not rounded: .1204319 gives 120431. An offset is
    // subtracted to reach UTC, so 20:05 at +02:00 and 16:05 at -0200 are both 18:05.
    const struct {
        const char* text;
        TimePoint expected;
    } cases[] = {
        {"2025-03-01T18:05:09.120Z", utc(2025, 3, 1, 18, 5, 9, 120000)},
        {"2025-03-01T18:05:09.1204319Z", utc(2025, 3, 1, 18, 5, 9, 120431)},
        {"2025-03-01T20:05:09+02:00", utc(2025, 3, 1, 18, 5, 9)},
        {"2025-03-01T16:05-0200", utc(2025, 3, 1, 18, 5, 0)},
        {"2025-03-01 18:05:09z", utc(2025, 3, 1, 18, 5, 9)},
    };
    for (const auto& c : cases) {
        const auto parsed = tryDate(c.text);
        // Stops the test here, since reading an empty optional below would be undefined.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(Stamp, RefusesTextsThatAreNotRealTimes) {
    for (const char* text :
         {"", "yesterday", "2025-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2025-04-31", "2025-03-01T24:00:00Z",
          "2025-03-01T18:60Z", "2025-03-01T18:05:09.Z", "2025-03-01T18:05:09Zjunk", "25-03-01", "2025-3-1"})
        EXPECT_FALSE(tryDate(text).has_value()) << text;
    // Where tryDate returns nothing, date throws.
    EXPECT_THROW(date("not a time"), std::invalid_argument);
}

} // namespace
} // namespace korvanta
