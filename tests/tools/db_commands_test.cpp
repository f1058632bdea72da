// The support tool reads shops' files; only "compact" may change the file it is given.
#include "db_commands.h"
#include "storage/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korvanta::tool {
namespace {

using test::readFile;
using test::TempDir;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Takes the call as a lambda over the two streams, because the commands differ in their other
// arguments; the path and store are captured by the caller.
template <typename Command> Outcome run(Command&& command) {
    std::ostringstream out, err;
    const int code = command(out, err);
    return {code, out.str(), err.str()};
}

// A copy of a fixture in a temporary directory, so a test can prove the tool did not touch it.
std::filesystem::path copyFixture(const TempDir& dir, const std::string& name) {
    // The copy takes the name of a shop's file, whatever the fixture is called, since check builds
    // the name of the damaged copy from it. copy_file fails if the target exists, so each TempDir
    // can hold one fixture.
    const auto path = dir.file("korvanta.db");
    std::filesystem::copy_file(std::string(KORVANTA_TEST_DATA) + "/" + name, path);
    return path;
}

TEST(DbCommands, AHandWrittenFileDumpsEveryLiveRecordInOrder) {
    TempDir dir;
    const auto path = copyFixture(dir, "handwritten.db");
    const std::string before = readFile(path);
    // No store name means every store. Records come out grouped by store and, within a store, in
    // key order: d1, d2, settings.
    const Outcome dump = run([&](auto& out, auto& err) { return dumpDatabase(path, std::nullopt, out, err); });
    EXPECT_EQ(dump.code, kHealthy) << dump.err;
    // The "@tag" object is printed as the program sees it. In the file it is wrapped in a further
    // "@" object, which the compact test below looks for.
    EXPECT_EQ(
        dump.out,
        R"({"store":"entities","key":"d1","value":{"id":"d1","kind":"device","name":"PS5 1","rate":5000,"meta":{"@tag":"vip"}}})"
        "\n"
        R"({"store":"entities","key":"d2","value":{"id":"d2","kind":"device","name":"Xbox 1","rate":4500}})"
        "\n"
        R"({"store":"entities","key":"settings","value":{"id":"settings","kind":"settings","shop":"صالة النجوم","currency":"ج.م"}})"
        "\n"
        R"({"store":"sync","key":"state","value":{"dirty":true,"generation":3,"revision":0}})"
        "\n");
    // Naming a store narrows the dump to it: just the last of the four lines above remains.
    const Outcome one = run([&](auto& out, auto& err) { return dumpDatabase(path, "sync", out, err); });
    EXPECT_EQ(one.out, R"({"store":"sync","key":"state","value":{"dirty":true,"generation":3,"revision":0}})"
                       "\n");
    EXPECT_EQ(readFile(path), before);
}

TEST(DbCommands, CheckReportsCountsAndDamageWithoutWriting) {
    // One file in order and one with damage. A store without records is still listed with 0, and
    // damage changes both the exit code and what opening would do, which check only foretells.
    const struct {
        const char* fixture;
        int code;
        std::vector<std::string> lines;
    } cases[] = {
        {"handwritten.db",
         kHealthy,
         {"store \"entities\": 3 records", "store \"sync\": 1 records", "store \"auth\": 0 records",
          "lines: 7, obsolete: 2", "damaged lines: none", "opening would compact: no"}},
        {"truncated.db",
         kDamaged,
         {"store \"entities\": 1 records", "damaged lines: 3", "opening would compact: yes",
          "opening would first keep the file as it is beside it, as korvanta.db.damaged-<time>"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto path = copyFixture(dir, c.fixture);
        const std::string before = readFile(path);
        const Outcome check = run([&](auto& out, auto& err) { return checkDatabase(path, out, err); });
        EXPECT_EQ(check.code, c.code) << c.fixture;
        // The newline added to each expected line ties the match to the end of a line, so "damaged
        // lines: 3" cannot be satisfied by 30 or more.
        for (const std::string& line : c.lines)
            EXPECT_NE(check.out.find(line + "\n"), std::string::npos) << c.fixture << ": " << line << "\n" << check.out;
        EXPECT_EQ(readFile(path), before) << c.fixture;
    }
}

TEST(DbCommands, AFileTheProgramWouldRefuseIsReportedSo) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // Without a header the file is refused as a whole, which is kUnreadable and not kDamaged. All
    // three commands must agree, and compact, the one that may write, has to leave the bytes
    // alone.
    test::writeFile(path, "not a header\n");
    const Outcome check = run([&](auto& out, auto& err) { return checkDatabase(path, out, err); });
    EXPECT_EQ(check.code, kUnreadable);
    // The verdict on a file that exists is part of the report on out; a file that is missing is an
    // error on err, as the next test shows.
    EXPECT_NE(check.out.find("opening would refuse it"), std::string::npos);
    EXPECT_EQ(run([&](auto& out, auto& err) { return dumpDatabase(path, std::nullopt, out, err); }).code, kUnreadable);
    EXPECT_EQ(run([&](auto& out, auto& err) { return compactDatabase(path, out, err); }).code, kUnreadable);
    EXPECT_EQ(readFile(path), "not a header\n");
}

TEST(DbCommands, AMissingFileIsAnErrorAndIsNotCreated) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // The braced list is built completely before the loop starts, so all three commands have run
    // by the first check. Had one of them created the file, the ones after it would no longer
    // report it missing.
    for (const Outcome& result : {run([&](auto&out, auto&err) { return checkDatabase(path, out, err); }),
                                  run([&](auto&out, auto&err) { return dumpDatabase(path, std::nullopt, out, err); }),
                                  run([&](auto&out, auto&err) { return compactDatabase(path, out, err); })}) {
        EXPECT_EQ(result.code, kUnreadable);
        EXPECT_NE(result.err.find("no database file"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DbCommands, CompactRewritesOnlyTheLiveRecords) {
    TempDir dir;
    const auto path = copyFixture(dir, "handwritten.db");
    const Outcome compact = run([&](auto& out, auto& err) { return compactDatabase(path, out, err); });
    EXPECT_EQ(compact.code, kHealthy) << compact.err;
    const std::string text = readFile(path);
    // Counting newlines gives 1 + 4 + 1 = 6, which also requires the last line to be ended.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << "the header, four records, the commit's marker";
    // None of the four live records contains this word, as the dump in the first test shows, so
    // finding it would mean that an obsolete line was carried over.
    EXPECT_EQ(text.find("\"session\""), std::string::npos);
    // An object with a key starting with "@" is stored inside an "@" wrapper. Compacting must
    // write the wrapper again, or the value would read back differently.
    EXPECT_NE(text.find(R"("meta":{"@":{"@tag":"vip"}})"), std::string::npos);
}

TEST(DbCommands, CompactIsRefusedWhileAnotherWriterHasTheShop) {
    TempDir dir;
    const auto path = copyFixture(dir, "handwritten.db");
    // The open database is the other writer. It lives in this same process, so the lock has to
    // hold between two openings in one process too.
    auto program = storage::Database::open(path);
    const std::string before = readFile(path);
    const Outcome refused = run([&](auto& out, auto& err) { return compactDatabase(path, out, err); });
    EXPECT_EQ(refused.code, kUnreadable);
    EXPECT_EQ(refused.err, std::string(storage::kShopInUse) + "\n");
    EXPECT_EQ(readFile(path), before);
    // Reading needs no lock.
    EXPECT_EQ(run([&](auto& out, auto& err) { return checkDatabase(path, out, err); }).code, kHealthy);
    EXPECT_EQ(run([&](auto& out, auto& err) { return dumpDatabase(path, std::nullopt, out, err); }).code, kHealthy);

    // Closing the database gives up the lock, and the same call that was just refused goes
    // through. This shows that the lock was the only obstacle.
    program.reset();
    EXPECT_EQ(run([&](auto& out, auto& err) { return compactDatabase(path, out, err); }).code, kHealthy);
}

TEST(DbCommands, CheckReportsACommitCutShortAndNamesTheCopyTheRepairKept) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // The temporary database is closed at the end of this statement, so the file is complete
    // before it is read back. The line added next is valid JSON but has no commit marker after it.
    storage::Database::open(path)->put("entities", "a", Json{{"v", 1}});
    const std::string cut = readFile(path) + R"({"key":"b","store":"entities","value":{"v":2}})"
                                             "\n";
    test::writeFile(path, cut);

    const Outcome torn = run([&](auto& out, auto& err) { return checkDatabase(path, out, err); });
    EXPECT_EQ(torn.code, kDamaged);
    EXPECT_NE(torn.out.find("a commit cut short: 1 lines from line 5 on have no marker after them"), std::string::npos)
        << torn.out;
    EXPECT_EQ(readFile(path), cut);

    // Opening is what repairs the file. The path is copied out of the report before the temporary
    // database goes, which also closes the file again for the check below. The kept copy is still
    // reported, yet the shop counts as healthy.
    const std::filesystem::path copy = storage::Database::open(path)->openingReport().damagedCopy;
    const Outcome repaired = run([&](auto& out, auto& err) { return checkDatabase(path, out, err); });
    EXPECT_EQ(repaired.code, kHealthy);
    EXPECT_NE(repaired.out.find("copy of a damaged file kept beside it: " + copy.string() + "\n"), std::string::npos)
        << repaired.out;
}

TEST(DbCommands, ALineNestedTooDeepIsReportedAsDamaged) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // 400,000 brackets on one line, far more than a parser recursing per level could count on
    // having stack for. The header before it is in place, so the outcome is damage and not a
    // refused file.
    const std::string deep = std::string(200'000, '[') + std::string(200'000, ']');
    test::writeFile(path, "{\"version\":1,\"korvantaLog\":1}\n{\"key\":\"x\",\"store\":\"entities\",\"value\":" + deep +
                              "}\n");
    const Outcome check = run([&](auto& out, auto& err) { return checkDatabase(path, out, err); });
    EXPECT_EQ(check.code, kDamaged);
    EXPECT_NE(check.out.find("damaged lines: 2\n"), std::string::npos) << check.out;
}

} // namespace
} // namespace korvanta::tool
