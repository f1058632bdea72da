// Opening a file in every state a shop's disk can leave it in.
#include "storage/database.h"
#include "storage/storage_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace korvanta::storage {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// Each test writes a file byte by byte, opens it, and checks three things: the values that were
// read, what openingReport says, and the bytes now on disk. Damage behind a readable header is
// survived: the good lines count, the original bytes go into a copy, and the file is compacted. A
// complete first line that is no usable header refuses the file and leaves it alone. This header
// has no line end, unlike the one in the commit line below, so that a test can choose or omit it.
constexpr char kHeader[] = "{\"version\":1,\"korvantaLog\":1}";
// A file without any marker counts as standing at commit 0, so a compaction on opening closes it
// with this line even when records come before it.
constexpr char kEmptyCommit[] = "{\"version\":1,\"korvantaLog\":1,\"commit\":0}\n";

// The line end is left to the caller, which may also cut the line short with substr.
std::string putLine(const std::string& key, int value) {
    return "{\"key\":\"" + key + "\",\"store\":\"entities\",\"value\":{\"v\":" + std::to_string(value) + "}}";
}

// Only for keys that must be there: get returns null for an absent one, and this dereferences it.
int valueOf(const Database& db, const std::string& key) {
    return db.get("entities", key)->at("v").get<int>();
}

TEST(DatabaseOpening, ReadsEveryKindOfLineEnd) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        // The second line for "a" wins and makes the first one dead: three record lines, one of
        // them obsolete. The header is not counted.
        writeFile(path, kHeader + end + putLine("a", 1) + end + putLine("b", 2) + end + putLine("a", 3) + end);
        const auto db = Database::open(path);
        EXPECT_EQ(valueOf(*db, "a"), 3);
        EXPECT_EQ(valueOf(*db, "b"), 2);
        EXPECT_FALSE(db->openingReport().replay.damaged());
        EXPECT_EQ(db->lineCount(), 3u);
        EXPECT_EQ(db->obsoleteLineCount(), 1u);
    }
}

TEST(DatabaseOpening, TruncatedLastLineIsDroppedAndTheFileCompactedAfterItsBytesAreKept) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // The first 20 characters of the last line end just after the opening quote of the store's
    // name, so it is no longer valid JSON.
    const std::string damaged =
        std::string(kHeader) + "\n" + putLine("a", 1) + "\n" + putLine("b", 2) + "\n" + putLine("c", 3).substr(0, 20);
    writeFile(path, damaged);
    const auto db = Database::open(path);
    EXPECT_TRUE(db->compactedOnOpen());
    EXPECT_EQ(valueOf(*db, "a"), 1);
    EXPECT_EQ(valueOf(*db, "b"), 2);
    EXPECT_EQ(db->get("entities", "c"), nullptr);
    EXPECT_EQ(readFile(path),
              std::string(kHeader) + "\n" + putLine("a", 1) + "\n" + putLine("b", 2) + "\n" + kEmptyCommit);
    // The end of the copy's name is not fixed, so only its beginning is checked. It must lie
    // beside the database and hold the bytes from before the compaction.
    const std::filesystem::path& copy = db->openingReport().damagedCopy;
    EXPECT_EQ(copy.parent_path(), dir.path());
    EXPECT_TRUE(copy.filename().string().starts_with("korvanta.db.damaged-")) << copy;
    EXPECT_EQ(readFile(copy), damaged);
}

TEST(DatabaseOpening, ADamagedLineInTheMiddleLosesNothingAfterIt) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    writeFile(path, std::string(kHeader) + "\n" + putLine("a", 1) + "\n{\"no\":\"key\"}\n[1,2]\n{\"key\":\"v\"}\n" +
                        putLine("b", 2) + "\n");
    const auto db = Database::open(path);
    EXPECT_EQ(db->openingReport().replay.damagedLines, (std::vector<std::size_t>{3, 4, 5}));
    EXPECT_EQ(valueOf(*db, "a"), 1);
    EXPECT_EQ(valueOf(*db, "b"), 2);
    EXPECT_FALSE(db->openingReport().damagedCopy.empty());
}

TEST(DatabaseOpening, ALineNestedTooDeepIsDamagedNotACrash) {
    // The line's own object adds a level, so 256 brackets make 257, one more than a line may have.
    // The larger depths could exhaust the stack of a parser that recurses without a limit.
    for (const std::size_t depth : {256u, 20'000u, 200'000u}) {
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        const std::string deep = std::string(depth, '[') + std::string(depth, ']');
        writeFile(path, std::string(kHeader) + "\n" + putLine("a", 1) + "\n" +
                            R"({"key":"deep","store":"entities","value":)" + deep + "}\n" + putLine("b", 2) + "\n");
        const auto db = Database::open(path);
        EXPECT_EQ(db->openingReport().replay.damagedLines, (std::vector<std::size_t>{3})) << depth;
        EXPECT_EQ(db->get("entities", "deep"), nullptr) << depth;
        EXPECT_EQ(valueOf(*db, "b"), 2) << depth;
    }
}

TEST(DatabaseOpening, AFileWithoutAReadableHeaderIsRefusedAndLeftUntouched) {
    // A record, plain text and an array each stand where the header belongs. In the last two a
    // valid header follows on the second line, which does not rescue the file.
    for (const std::string& bytes :
         {putLine("a", 1) + "\n", std::string("garbage\n") + kHeader + "\n", std::string("[]\n") + kHeader + "\n"}) {
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        writeFile(path, bytes);
        EXPECT_THROW(Database::open(path), StorageError);
        EXPECT_EQ(readFile(path), bytes);
        EXPECT_FALSE(std::filesystem::exists(dir.file("~korvanta.db")));
    }
}

TEST(DatabaseOpening, AHeaderCutShortByAPowerLossStartsAFreshDatabase) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // The only line breaks off inside the header, so no record can have been written behind it and
    // starting afresh loses nothing.
    writeFile(path, "{\"version\":1,\"kor");
    const auto db = Database::open(path);
    EXPECT_EQ(db->storeNames().size(), 0u);
    EXPECT_EQ(readFile(path), std::string(kHeader) + "\n" + kEmptyCommit);
}

TEST(DatabaseOpening, AFileOfANewerFormatOrWithACodecIsRefused) {
    // The first header has a higher log number, the second names a codec and has no log number at
    // all. Both are refused although the record below them is readable.
    for (const std::string header : {"{\"version\":1,\"korvantaLog\":2}", "{\"version\":1,\"codec\":\"aes\"}"}) {
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        writeFile(path, header + "\n" + putLine("a", 1) + "\n");
        EXPECT_THROW(Database::open(path), StorageError) << header;
        EXPECT_EQ(readFile(path), header + "\n" + putLine("a", 1) + "\n");
    }
}

TEST(DatabaseOpening, ALoneTemporaryTwinIsPromotedOnlyWhenItEndsWithACommit) {
    // Cutting 9 characters off the end removes {"v":8}} and the line end, so the line for "b"
    // stops after "value": and only "a" can be read.
    const std::string records = std::string(kHeader) + "\n" + putLine("a", 7) + "\n" + putLine("b", 8) + "\n";
    const struct {
        const char* twin;
        std::string bytes;
        bool complete;
        std::size_t recordsRead;
    } cases[] = {
        {"complete", records + kEmptyCommit, true, 2},
        {"cut short", records.substr(0, records.size() - 9), false, 1},
        {"written before markers", records, false, 2},
        {"empty", "", false, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // Only the twin exists here; the database file itself is absent.
        writeFile(dir.file("~korvanta.db"), c.bytes);
        const auto db = Database::open(dir.file("korvanta.db"));
        const OpeningReport& report = db->openingReport();
        EXPECT_TRUE(report.fromTemporaryTwin) << c.twin;
        // The marker alone decides: the third case has two whole records, yet counts as incomplete
        // because no commit closes them.
        EXPECT_EQ(report.twinIncomplete, !c.complete) << c.twin;
        EXPECT_EQ(db->count("entities"), c.recordsRead) << c.twin;
        EXPECT_FALSE(std::filesystem::exists(dir.file("~korvanta.db"))) << c.twin;
        if (c.complete) {
            EXPECT_TRUE(report.damagedCopy.empty()) << c.twin;
            EXPECT_EQ(readFile(dir.file("korvanta.db")), c.bytes) << c.twin << ": promoted as it was";
        } else {
            // An incomplete twin still gives up its readable records, but its bytes are kept in a
            // copy first. The assertion stops the test here, since the next line needs a path to
            // read.
            ASSERT_FALSE(report.damagedCopy.empty()) << c.twin;
            EXPECT_EQ(readFile(report.damagedCopy), c.bytes) << c.twin;
        }
    }
}

TEST(DatabaseOpening, WhenBothFilesExistTheDatabaseFileWins) {
    TempDir dir;
    writeFile(dir.file("korvanta.db"), std::string(kHeader) + "\n" + putLine("a", 1) + "\n");
    // The twin holds a different value for "a", so the result shows which file was read.
    writeFile(dir.file("~korvanta.db"), std::string(kHeader) + "\n" + putLine("a", 2));
    EXPECT_EQ(valueOf(*Database::open(dir.file("korvanta.db")), "a"), 1);
}

TEST(DatabaseOpening, InvalidUtf8PiecesAreDroppedAndTheRestReadStrictly) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // The byte 0xFF never occurs in valid UTF-8.
    writeFile(path, std::string(kHeader) + "\r\n" + putLine("a", 1) + "\r\n" + "{\"key\":\"b\xFF\"}\r\n" +
                        putLine("c", 3) + "\r\n");
    const auto db = Database::open(path);
    EXPECT_TRUE(db->openingReport().replay.invalidUtf8);
    EXPECT_TRUE(db->compactedOnOpen());
    EXPECT_EQ(valueOf(*db, "a"), 1);
    EXPECT_EQ(valueOf(*db, "c"), 3);
    // The line with the bad byte yields no record, so only "a" and "c" are counted.
    EXPECT_EQ(db->count("entities"), 2u);

    // Once bytes had to be dropped, any other doubt refuses the file rather than guessing.
    const std::string doubtful = std::string(kHeader) + "\n\xFF\n" + putLine("a", 1).substr(0, 10) + "\n";
    writeFile(path, doubtful);
    EXPECT_THROW(Database::open(path), StorageError);
    EXPECT_EQ(readFile(path), doubtful);
}

TEST(DatabaseOpening, AHeaderInTheMiddleReplacesTheFirst) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    // The second header has an extra member, which is no damage, and the record before it stays
    // valid.
    writeFile(path, std::string(kHeader) + "\n" + putLine("a", 1) + "\n{\"version\":1,\"korvantaLog\":1,\"note\":1}\n");
    const auto db = Database::open(path);
    EXPECT_FALSE(db->openingReport().replay.damaged());
    EXPECT_EQ(valueOf(*db, "a"), 1);
}

TEST(DatabaseOpening, AFileWithoutAFinalLineEndGetsItsNextLineOnALineOfItsOwn) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    writeFile(path, std::string(kHeader) + "\n" + putLine("a", 1));
    // The append has to end the open line first; otherwise both objects would share one line and
    // neither could be read. The database closes at the end of this statement, which frees the
    // lock for the next opening.
    Database::open(path)->put("entities", "b", Json{{"v", 2}});
    const auto db = Database::open(path);
    EXPECT_FALSE(db->openingReport().replay.damaged());
    EXPECT_EQ(valueOf(*db, "a"), 1);
    EXPECT_EQ(valueOf(*db, "b"), 2);
}

TEST(DatabaseOpening, TooManyDeadLinesAreCompactedAtOnce) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    std::string bytes = std::string(kHeader) + "\n";
    for (int i = 0; i < 7; ++i)
        bytes += putLine("a", i) + "\n";
    writeFile(path, bytes);
    // Seven lines for one key leave six dead ones, enough for a compaction that is finished when
    // open returns, so no wait is needed before reading the file.
    const auto db = Database::open(path);
    EXPECT_TRUE(db->compactedOnOpen());
    EXPECT_EQ(readFile(path), std::string(kHeader) + "\n" + putLine("a", 6) + "\n" + kEmptyCommit);
}

} // namespace
} // namespace korvanta::storage
