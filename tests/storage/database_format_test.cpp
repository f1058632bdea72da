// The bytes the database writes: another program must be able to read our files.
#include "storage/database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace korvanta::storage {
namespace {

using test::readFile;
using test::TempDir;

// Each test compares the whole text of the file with an expected string built from this header,
// record lines and marker(n), so a change in member order, spacing or number style fails it. A
// test opens a database in a temporary directory, commits through it and reads the raw bytes back
// from disk. Some tests also go through get or forEach, to show that memory and file agree.
constexpr char kHeader[] = "{\"version\":1,\"korvantaLog\":1}\n";

// The numbers count commits from 0, which the creation of the file takes, so the first transaction
// of a test is closed by marker(1).
std::string marker(int commit) {
    return "{\"version\":1,\"korvantaLog\":1,\"commit\":" + std::to_string(commit) + "}\n";
}

TEST(DatabaseFormat, NewFileHoldsTheHeaderAndAnEmptyCommit) {
    TempDir dir;
    Database::open(dir.file("korvanta.db"));
    EXPECT_EQ(readFile(dir.file("korvanta.db")), kHeader + marker(0));
}

// Without a "deleted" member a line is a put; a deletion carries no "value". The two numbers check
// that 5000 stays an integer and 5.0 keeps its fraction.
TEST(DatabaseFormat, RecordLinesHaveKeyDeletedStoreValueInThatOrder) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = Database::open(path);
    db->transaction([](Transaction& t) {
        t.put("entities", "a1", Json{{"id", "a1"}, {"kind", "device"}, {"rate", 5000}, {"ratio", 5.0}});
        t.put("auth", "session", Json{{"user", "s1"}});
    });
    // A remove outside a transaction is a commit of its own, hence marker(2) after a single line.
    db->remove("auth", "session");
    EXPECT_EQ(readFile(path), kHeader + marker(0) +
                                  "{\"key\":\"a1\",\"store\":\"entities\",\"value\":{\"id\":\"a1\",\"kind\":\"device\","
                                  "\"rate\":5000,\"ratio\":5.0}}\n"
                                  "{\"key\":\"session\",\"store\":\"auth\",\"value\":{\"user\":\"s1\"}}\n" +
                                  marker(1) + "{\"key\":\"session\",\"deleted\":true,\"store\":\"auth\"}\n" +
                                  marker(2));
}

// Four operations give two lines: k keeps only its second value, and gone ends as a deletion
// although no earlier line of the file ever held it.
TEST(DatabaseFormat, ATransactionWritesTheLastStateOfEachKeyOnce) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = Database::open(path);
    db->transaction([](Transaction& t) {
        t.put("entities", "k", Json{{"v", 1}});
        t.put("entities", "k", Json{{"v", 2}});
        t.put("entities", "gone", Json{{"v", 3}});
        t.remove("entities", "gone");
    });
    EXPECT_EQ(readFile(path), kHeader + marker(0) +
                                  "{\"key\":\"k\",\"store\":\"entities\",\"value\":{\"v\":2}}\n"
                                  "{\"key\":\"gone\",\"deleted\":true,\"store\":\"entities\"}\n" +
                                  marker(1));
    EXPECT_EQ(db->get("entities", "k")->at("v"), 2);
    EXPECT_EQ(db->get("entities", "gone"), nullptr);
}

TEST(DatabaseFormat, CompactionWritesStoresInCreationOrderAndKeysAscending) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = Database::open(path);
    db->transaction([](Transaction& t) {
        // "sync" is touched first, so it comes first in the compacted file although "entities"
        // sorts before it.
        t.put("sync", "state", Json{{"generation", 1}});
        t.put("entities", "b", Json{{"n", "b"}});
        t.put("entities", "a", Json{{"n", "a"}});
        t.put("entities", "C", Json{{"n", "C"}});
    });
    // Compaction is no commit: the single transaction was number 1 and the marker stays at 1,
    // while marker(0) disappears.
    db->compact();
    // The records as one commit, closed by the number of the last commit they hold.
    EXPECT_EQ(readFile(path), std::string(kHeader) +
                                  "{\"key\":\"state\",\"store\":\"sync\",\"value\":{\"generation\":1}}\n"
                                  "{\"key\":\"C\",\"store\":\"entities\",\"value\":{\"n\":\"C\"}}\n"
                                  "{\"key\":\"a\",\"store\":\"entities\",\"value\":{\"n\":\"a\"}}\n"
                                  "{\"key\":\"b\",\"store\":\"entities\",\"value\":{\"n\":\"b\"}}\n" +
                                  marker(1));
    std::vector<std::string> keys;
    db->forEach("entities", [&](const std::string& key, const RecordPtr&) { keys.push_back(key); });
    // Keys compare by byte value, which puts the capital C (0x43) before a (0x61).
    EXPECT_EQ(keys, (std::vector<std::string>{"C", "a", "b"}));
}

TEST(DatabaseFormat, AMapThatLooksTypedIsStoredEscapedAndReadBackAsItWas) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // Both inner maps have keys that begin with "@". Even {"@":1} has to be wrapped once more, or
    // reading would take it for a wrapper and return the bare 1.
    const Json value = {{"id", "x"}, {"meta", {{"@type", "note"}}}, {"list", {Json{{"@", 1}}}}};
    Database::open(path)->put("entities", "x", value);
    const std::string text = readFile(path);
    EXPECT_NE(text.find("\"meta\":{\"@\":{\"@type\":\"note\"}}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"list\":[{\"@\":{\"@\":1}}]"), std::string::npos) << text;
    EXPECT_EQ(*Database::open(path)->get("entities", "x"), value);
}

TEST(DatabaseFormat, AHandWrittenEscapedValueIsUnwrappedOnReading) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    test::writeFile(path,
                    std::string(kHeader) +
                        "{\"key\":\"x\",\"store\":\"entities\",\"value\":{\"@\":{\"@when\":{\"@\":{\"@x\":1}}}}}\n");
    // A wrapper is taken off at both levels: {"@":{"@when":{"@":{"@x":1}}}} becomes
    // {"@when":{"@x":1}}. The file has no commit marker, and its record is read all the same.
    EXPECT_EQ(*Database::open(path)->get("entities", "x"), (Json{{"@when", {{"@x", 1}}}}));
}

TEST(DatabaseFormat, ALargeFileIsCompactedInTheSameOrder) {
    // Large enough to be rendered in two halves side by side.
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto db = Database::open(path);
    db->transaction([](Transaction& t) {
        // Number 0 goes to "sync", so that store is created first; it gets 4,000 of the records
        // and "entities" 8,000.
        for (int i = 0; i < 12'000; ++i)
            t.put(i % 3 == 0 ? "sync" : "entities", "k" + std::to_string(i), Json{{"v", i}});
    });
    db->compact();
    // The expected text follows forEach, so this checks that the file has the order of memory;
    // keys sort as text, k10 before k2.
    std::string expected = kHeader;
    for (const char* store : {"sync", "entities"})
        db->forEach(store, [&](const std::string& key, const RecordPtr& value) {
            expected += "{\"key\":\"" + key + "\",\"store\":\"" + store + "\",\"value\":" + value->dump() + "}\n";
        });
    EXPECT_EQ(readFile(path), expected + marker(1));
}

} // namespace
} // namespace korvanta::storage
