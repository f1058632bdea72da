// "report csv" writes the same bytes the reports page saves, and never touches the shop's file.
#include "db_commands.h"
#include "domain/reports/csv_export.h"
#include "domain/reports/report_records.h"
#include "report_command.h"

#include <sstream>

namespace korvanta::tool {
namespace {

using namespace test;

// Runs reportCommand in-process with string streams in place of the console, so a test can check
// the exit code, the messages and the files left on disk. The first test compares the written file
// with what dayReportCsv gives for the same shop and day. The second feeds a table of bad calls
// through the same helper and expects no file from them.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome runReport(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = reportCommand(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(ReportCommand, WritesTheDaysExportAndLeavesTheDatabaseAsItWas) {
    LocalZone zone(kShopZone);
    Shop shop({session("s", "=منى", "2026-03-05T17:00:00.000Z"),
               leg("l", "s", "d1", "2026-03-05T15:00:00.000Z", "2026-03-05T16:30:30.000Z", {{"total", 2500}}),
               order("o", "s", "شاي", 1250, 3), session("next", "x", "2026-03-05T22:30:00.000Z"),
               leg("l2", "next", "d2", "2026-03-05T21:00:00.000Z", "2026-03-05T22:30:00.000Z")});
    const std::string expected = dayReportCsv(shop.s(), kMarch5);
    // Both sides of the later comparison come from the same export code, so they would agree even
    // if the leading "=" were left bare. This pins the apostrophe that keeps a spreadsheet from
    // reading the name as a formula.
    ASSERT_NE(expected.find("'=منى"), std::string::npos);
    const std::string databaseBefore = readFile(shop.databasePath());

    // The fixture holds the shop open, as the running program does: the report needs no lock.
    const auto out = shop.dir.file("out.csv");
    const Outcome run =
        runReport({"--data-dir", shop.dir.path().string(), "--day", "2026-03-05", "--out", out.string()});
    EXPECT_EQ(run.code, kHealthy) << run.err;
    EXPECT_EQ(readFile(out), expected);
    EXPECT_EQ(readFile(shop.databasePath()), databaseBefore);
    EXPECT_FALSE(std::filesystem::exists(out.string() + ".tmp"));
}

TEST(ReportCommand, RefusesBadArgumentsAndAMissingShop) {
    TempDir dir;
    const std::string out = dir.file("out.csv").string();
    // The directory holds no shop in the first four rows either, yet they expect kUsage: arguments
    // are judged before the data directory is opened.
    const struct {
        const char* rule;
        std::vector<std::string> args;
        int code;
    } rows[] = {
        {"a day that does not exist", {"--data-dir", dir.path().string(), "--day", "2026-02-30", "--out", out}, kUsage},
        {"a day in another format", {"--data-dir", dir.path().string(), "--day", "5/3/2026", "--out", out}, kUsage},
        {"a missing option", {"--data-dir", dir.path().string(), "--day", "2026-03-05"}, kUsage},
        {"an unknown option",
         {"--data-dir", dir.path().string(), "--day", "2026-03-05", "--out", out, "--x", "1"},
         kUsage},
        {"a directory without a shop",
         {"--data-dir", dir.path().string(), "--day", "2026-03-05", "--out", out},
         kUnreadable},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(runReport(row.args).code, row.code) << row.rule;
        // The rows share one directory, so a file left by one row would also fail the rows after
        // it.
        EXPECT_FALSE(std::filesystem::exists(out)) << row.rule;
        EXPECT_FALSE(std::filesystem::exists(dir.file("korvanta.db"))) << row.rule << ": no database was made";
    }
}

} // namespace
} // namespace korvanta::tool
