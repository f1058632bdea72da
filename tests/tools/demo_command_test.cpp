// "demo" builds a shop through the real operations: it opens like any shop, is alive, and one seed
// always gives the same shop.
#include "db_commands.h"
#include "demo_command.h"
#include "report_command.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/accounts/record_validation.h"
#include "domain/shop_store.h"
#include "domain/store_names.h"
#include "storage/database.h"
#include "support/fake_clock.h"
#include "support/local_zone.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace korvanta::tool {
namespace {

using test::TempDir;

// Passed to the build as its present moment, so the result does not depend on the day the test
// runs. Yesterday in the report check below is therefore 4 March.
const TimePoint kNow = date("2026-03-05T18:00:00Z"); // 20:00 in the test zone

// Owner, password and moment are the same on every call, so two shops can differ only by directory
// and seed. The error text is handed back only to a caller that asks for it.
int build(const std::filesystem::path& dir, std::uint64_t seed, std::string* err = nullptr) {
    std::ostringstream out, errors;
    const int code = buildDemo({dir, "sara", "sara-password-1", 2, seed, kNow}, out, errors);
    if (err)
        *err = errors.str();
    return code;
}

// Every record of the shop with record ids blanked out and the password material dropped, sorted:
// what the shop holds, whatever random part its ids got.
std::vector<std::string> content(const std::filesystem::path& dir) {
    const auto database = storage::Database::open(dir / "korvanta.db");
    // Ids are gathered in a pass of their own, because a record may refer to one whose key comes
    // later.
    std::set<std::string> ids;
    database->forEach(stores::kEntities, [&](const std::string& key, const RecordPtr&) { ids.insert(key); });
    // Held in a std::function so that it can call itself. It replaces a string only when the whole
    // of it is an id: with x1 as a key, {"id":"x1","note":"x1 late"} becomes
    // {"id":"<id>","note":"x1 late"}. Object keys are left as they are.
    std::function<void(Json&)> blank = [&](Json& value) {
        if (value.is_string() && ids.count(value.get<std::string>()))
            value = "<id>";
        else if (value.is_structured())
            for (Json& inner : value)
                blank(inner);
    };
    std::vector<std::string> records;
    database->forEach(stores::kEntities, [&](const std::string&, const RecordPtr& record) {
        // The store's record is shared and constant, so the changes are made to a copy.
        Json copy = *record;
        for (const char* secret : {"salt", "hash", "accountKey"})
            copy.erase(secret);
        blank(copy);
        records.push_back(copy.dump());
    });
    // The database hands records over by key, and the keys hold the random part. Sorting after the
    // ids are blanked gives an order that depends on content alone; equal records stay in the
    // list, so their number counts too.
    std::sort(records.begin(), records.end());
    return records;
}

TEST(DemoCommand, BuildsALivedInShopThatOpensAndLogsIn) {
    // Declared first so that the build, the store and the report all run in one zone and agree on
    // where a day begins.
    test::LocalZone zone("EET-2");
    TempDir dir;
    std::string err;
    ASSERT_EQ(build(dir.path(), 5, &err), kHealthy) << err;

    // The store works on this database and the clock, so both are declared before it and outlive
    // it.
    const auto database = storage::Database::open(dir.file("korvanta.db"));
    test::FakeClock clock(kNow);
    ShopStore store(*database, clock);
    store.load();
    // Signals a bad record by throwing, so the absence of an exception is the whole result. The
    // same rules stand behind the verify command's answer on a backup.
    EXPECT_NO_THROW(validateRecords(*store.items()));
    const Completion login = store.login("sara", "sara-password-1");
    EXPECT_TRUE(login.succeeded()) << login.errorMessage();

    EXPECT_GE(store.all("session").size(), 20u);
    EXPECT_GE(store.active().size(), 4u) << "play running now";
    std::set<std::string> statuses;
    for (const RecordPtr& booking : store.all("booking"))
        statuses.insert(text(*booking, "status"));
    // Equality works both ways: each of the seven statuses must occur, and a status outside them
    // fails the test.
    EXPECT_EQ(statuses, (std::set<std::string>{"قادم", "مؤكد", "وصل العميل", "ملغي", "لم يحضر", "بدأ اللعب", "مكتمل"}));
    // Goes through items() so that a record marked deleted can be found as well, which the
    // archived session below needs. The walk cannot be stopped early, so once found is true the
    // test is simply no longer called.
    const auto anyOf = [&](std::string_view kind, const std::function<bool(const Json&)>& test) {
        bool found = false;
        store.items()->forEach(
            [&](const std::string&, const RecordPtr& r) { found = found || (text(*r, "kind") == kind && test(*r)); });
        return found;
    };
    EXPECT_TRUE(anyOf("leg", [](const Json& leg) { return has(leg, "corrections"); }));
    EXPECT_TRUE(anyOf("session", [](const Json& s) { return isDeleted(s) && has(s, "archiveReason"); }));
    EXPECT_TRUE(anyOf("leg", [](const Json& leg) { return !leg["moves"].empty(); })) << "a transfer";
    EXPECT_TRUE(anyOf("leg", [](const Json& leg) { return has(leg, "continuedFrom"); })) << "a change of players";
    EXPECT_TRUE(anyOf("leg", [](const Json& leg) { return has(leg, "creditMinutes"); })) << "credit used";
    EXPECT_TRUE(anyOf("device", [](const Json& d) { return flag(d, "maintenance"); }));
    EXPECT_TRUE(anyOf("session", [](const Json& s) { return flag(s, "isGroup") && has(s, "closed"); }));

    std::ostringstream out, errors;
    const auto csv = dir.file("yesterday.csv");
    // The database is still open here; the report only reads the shop. The date is a local
    // calendar day, one before kNow in the test zone.
    ASSERT_EQ(writeReportCsv(dir.path(), {2026, 3, 4}, csv, out, errors), kHealthy) << errors.str();
    const std::string lines = test::readFile(csv);
    EXPECT_GT(std::count(lines.begin(), lines.end(), '\n'), 10);
}

TEST(DemoCommand, OneSeedAlwaysBuildsTheSameShop) {
    test::LocalZone zone("EET-2");
    // The third shop shows that the comparison can fail at all: if content() blanked too much,
    // seeds 11 and 12 would look alike too.
    TempDir first, second, other;
    ASSERT_EQ(build(first.path(), 11), kHealthy);
    ASSERT_EQ(build(second.path(), 11), kHealthy);
    ASSERT_EQ(build(other.path(), 12), kHealthy);
    EXPECT_EQ(content(first.path()), content(second.path()));
    EXPECT_NE(content(first.path()), content(other.path()));
}

// Every file of the directory with its bytes.
std::map<std::string, std::string> filesOf(const std::filesystem::path& dir) {
    // Keyed by name because a directory is walked in no fixed order. Comparing two maps shows a
    // file added or removed as well as changed bytes. Only the top level is read, so a
    // subdirectory is not looked into.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename().string()] = test::readFile(entry.path());
    return files;
}

TEST(DemoCommand, LeavesADirectoryThatIsNotEmptyByteForByteAsItWas) {
    test::LocalZone zone("EET-2");
    // Each fill is a lambda of its own, and an ASSERT inside it leaves only that lambda, not the
    // test.
    const struct {
        const char* holding;
        std::function<void(const TempDir&)> fill;
    } cases[] = {
        {"a shop", [](const TempDir& dir) { ASSERT_EQ(build(dir.path(), 1), kHealthy); }},
        // Opening would repair this one, keeping a copy and rewriting the file.
        {"a shop with a commit cut short",
         [](const TempDir& dir) {
             // The database is closed at the end of this statement, before the stream appends to
             // its file. The added text stops short of its closing brace and has no marker after
             // it.
             storage::Database::open(dir.file("korvanta.db"))->put("entities", "a", Json{{"v", 1}});
             std::ofstream(dir.file("korvanta.db"), std::ios::app) << R"({"key":"b","store":"entities")";
         }},
        {"something else", [](const TempDir& dir) { test::writeFile(dir.file("notes.txt"), "not a shop"); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        c.fill(dir);
        // Taken after the fill, so it includes whatever building or opening a shop has left in the
        // directory.
        const auto before = filesOf(dir.path());
        std::string err;
        EXPECT_EQ(build(dir.path(), 2, &err), kUnreadable) << c.holding;
        EXPECT_EQ(err, std::string(kDirectoryNotEmpty) + "\n") << c.holding;
        EXPECT_EQ(filesOf(dir.path()), before) << c.holding;
    }
}

TEST(DemoCommand, RefusesBadArguments) {
    TempDir dir;
    const std::string path = dir.path().string();
    // In turn: no password, zero days, days that are not a number, and a negative seed, which the
    // unsigned seed cannot hold.
    const std::vector<std::vector<std::string>> rows = {
        {"--data-dir", path, "--owner", "sara"},
        {"--data-dir", path, "--owner", "sara", "--password", "sara-password-1", "--days", "0"},
        {"--data-dir", path, "--owner", "sara", "--password", "sara-password-1", "--days", "two"},
        {"--data-dir", path, "--owner", "sara", "--password", "sara-password-1", "--seed", "-1"},
    };
    for (const auto& args : rows) {
        std::ostringstream out, err;
        EXPECT_EQ(demoCommand(args, out, err), kUsage) << args.size();
    }
    // The directory exists and is empty, so a command that started building before it had checked
    // every argument would leave a database behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("korvanta.db")));
}

} // namespace
} // namespace korvanta::tool
