/*
 * Checks the ids made by newId, a base 36 time and a random part joined by a dash, and the
 * toBase36 conversion behind the time part.
 */
#include "core/ids.h"
#include "core/stamp.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace korvanta {
namespace {

TEST(NewId, IsTheTimeInBase36AndASecureRandomPart) {
    const TimePoint now = date("2026-03-05T18:00:00.123456Z");
    const std::string id = newId(now);
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-z]{10}-[0-9a-z]{1,6}"))) << id;
    EXPECT_EQ(id.substr(0, id.find('-')), toBase36(static_cast<std::uint64_t>(now.time_since_epoch().count())));
    // The random part is read back as base 36 and must stay below 2147483647.
    EXPECT_LT(std::stoll(id.substr(id.find('-') + 1), nullptr, 36), 2147483647LL);
}

TEST(NewId, IdsSortByCreationTimeAndDoNotRepeat) {
    const TimePoint start = date("2026-03-05T18:00:00Z");
    std::set<std::string> seen;
    std::string previous;
    for (int i = 0; i < 200; ++i) {
        const std::string id = newId(start + Microseconds(i));
        EXPECT_TRUE(seen.insert(id).second);
        // The ids are one microsecond apart, so the time part alone must decide the order,
        // whatever the random parts are.
        EXPECT_LT(previous, id);
        previous = id;
    }
}

TEST(NewId, Base36) {
    EXPECT_EQ(toBase36(0), "0");
    EXPECT_EQ(toBase36(35), "z");
    EXPECT_EQ(toBase36(36), "10");
    // The largest random part allowed above, which takes all six digits.
    EXPECT_EQ(toBase36(2147483646), "zik0zi");
}

} // namespace
} // namespace korvanta
