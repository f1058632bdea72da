// "alerts schedule" lists what the program would schedule, in the shop's local time, without
// touching the shop's file.
#include "alerts_command.h"
#include "db_commands.h"
#include "domain/alerts/notification_ids.h"
#include "domain/billing/shop_fixture.h"
#include "support/local_zone.h"

#include <fstream>
#include <sstream>

namespace korvanta::tool {
namespace {

using namespace test;

// An unopened stream yields equal iterators, so a missing file reads as an empty string and not as
// an error. This one hides test::readFile, which the using-directive makes visible only as if it
// stood in korvanta.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The command gets a clock of its own, apart from shop.clock, so a test can look at the shop from
// a later moment while the shop itself stays at the time it was last set to.
Outcome listAt(const std::filesystem::path& dataDir, TimePoint now) {
    FakeClock clock(now);
    std::ostringstream out, err;
    const int code = printAlertSchedule(dataDir, clock, out, err);
    return {code, out.str(), err.str()};
}

TEST(AlertsCommand, listsTheComingNotificationsInLocalTimeEarliestFirstAndOnlyReads) {
    // A POSIX zone string counts westward, so "EET-2" lies two hours ahead of UTC: the session
    // ending at 18:00 is listed as 20:00:00 +0200.
    LocalZone zone("EET-2");
    Shop shop;
    shop.ok(shop.s().saveSettings({{"sound", true}}));
    shop.clock.set(at("17:00"));
    // d2 is started first but ends last, so a list in starting order would fail the comparison
    // below.
    shop.startTimed("d2", 90); // ends 18:30
    shop.startTimed("d1", 60); // ends 18:00
    const std::string d1 = notificationKey(shop.running("d1"));
    const std::string d2 = notificationKey(shop.running("d2"));
    const std::string before = readFile(shop.databasePath());

    const Outcome run = listAt(shop.dir.path(), at("17:55"));
    EXPECT_EQ(run.code, kHealthy) << run.err;
    // A warning comes ten minutes before the end. At 17:55 that leaves the end of d1 at 18:00, the
    // warning of d2 at 18:20 and its end at 18:30, each printed two hours later.
    const std::string expected =
        std::to_string(notificationId(d1)) +
        "\t2026-03-05 20:00:00 +0200\tانتهى وقت PS5 ١\tراجع الجهاز للتمديد أو إنهاء "
        "الجلسة.\tsession_ending_alarm_v2\n" +
        std::to_string(warningNotificationId(d2)) +
        "\t2026-03-05 20:20:00 +0200\tاقترب انتهاء PS5 ٢\tاستعد لإنهاء الجلسة أو تمديد الوقت.\tsessions_warning_v2\n" +
        std::to_string(notificationId(d2)) +
        "\t2026-03-05 20:30:00 +0200\tانتهى وقت PS5 ٢\tراجع الجهاز للتمديد أو إنهاء الجلسة.\tsession_ending_alarm_v2\n";
    EXPECT_EQ(run.out, expected) << "the warning of d1 at 17:50 has passed and is not listed";
    EXPECT_EQ(readFile(shop.databasePath()), before);
}

TEST(AlertsCommand, aSilentShopListsSilentNotificationsAndAnIdleOneListsNothing) {
    Shop shop;
    shop.ok(shop.s().saveSettings({{"sound", false}}));
    shop.clock.set(at("17:00"));
    shop.startTimed("d1", 60);
    const Outcome silent = listAt(shop.dir.path(), at("17:30"));
    EXPECT_EQ(silent.code, kHealthy);
    std::istringstream lines(silent.out);
    // The count is checked after the loop because an empty output would pass it without a single
    // comparison. At 17:30 both the 17:50 warning and the 18:00 end are still to come.
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        EXPECT_TRUE(line.ends_with("\tsessions_silent")) << line;
    EXPECT_EQ(count, 2);

    // This is the very moment d1 ends: a notification due exactly now no longer counts as coming.
    const Outcome later = listAt(shop.dir.path(), at("18:00"));
    EXPECT_EQ(later.code, kHealthy);
    EXPECT_EQ(later.out, "");
}

TEST(AlertsCommand, refusesBadArgumentsAndAMissingShop) {
    TempDir dir;
    // The first four rows fail on the arguments alone. The last is well formed and names a
    // directory that exists, so only the absent shop can cause its different code.
    const struct {
        const char* rule;
        std::vector<std::string> args;
        int code;
    } rows[] = {
        {"no subcommand", {}, kUsage},
        {"an unknown subcommand", {"list", "--data-dir", dir.path().string()}, kUsage},
        {"no data directory", {"schedule"}, kUsage},
        {"an unknown option", {"schedule", "--data-dir", dir.path().string(), "--day", "x"}, kUsage},
        {"a directory without a shop", {"schedule", "--data-dir", dir.path().string()}, kUnreadable},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        std::ostringstream out, err;
        EXPECT_EQ(alertsCommand(row.args, out, err), row.code);
        EXPECT_EQ(out.str(), "");
        EXPECT_FALSE(err.str().empty());
    }
}

} // namespace
} // namespace korvanta::tool
