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

constexpr char kHeader[] = "{\"version\":1,\"korvantaLog\":1}";

std::string putLine(const std::string& key, int value) {
    return "{\"key\":\"" + key + "\",\"store\":\"entities\",\"value\":{\"v\":" + std::to_string(value) + "}}";
}

int valueOf(const Database& db, const std::string& key) { return db.get("entities", key)->at("v").get<int>(); }

TEST(DatabaseOpening, ReadsEveryKindOfLineEnd) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        writeFile(path, kHeader + end + putLine("a", 1) + end + putLine("b", 2) + end + putLine("a", 3) + end);
        const auto db = Database::open(path);
        EXPECT_EQ(valueOf(*db, "a"), 3);
        EXPECT_EQ(valueOf(*db, "b"), 2);
        EXPECT_FALSE(db->openingReport().damaged());
        EXPECT_EQ(db->lineCount(), 3u);
        EXPECT_EQ(db->obsoleteLineCount(), 1u);
    }
}

TEST(DatabaseOpening, TruncatedLastLineIsDroppedAndTheFileCompacted) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    writeFile(path, std::string(kHeader) + "\n" + putLine("a", 1) + "\n" + putLine("b", 2) + "\n" +
                        putLine("c", 3).substr(0, 20));
    const auto db = Database::open(path);
    EXPECT_TRUE(db->compactedOnOpen());
    EXPECT_EQ(valueOf(*db, "a"), 1);
    EXPECT_EQ(valueOf(*db, "b"), 2);
    EXPECT_EQ(db->get("entities", "c"), nullptr);
    EXPECT_EQ(readFile(path), std::string(kHeader) + "\n" + putLine("a", 1) + "\n" + putLine("b", 2) + "\n");
}

TEST(DatabaseOpening, ADamagedLineInTheMiddleLosesNothingAfterIt) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    writeFile(path, std::string(kHeader) + "\n" + putLine("a", 1) + "\n{\"no\":\"key\"}\n[1,2]\n{\"key\":\"v\"}\n" +
                        putLine("b", 2) + "\n");
    const auto db = Database::open(path);
    EXPECT_EQ(db->openingReport().damagedLines, (std::vector<std::size_t>{3, 4, 5}));
    EXPECT_EQ(valueOf(*db, "a"), 1);
    EXPECT_EQ(valueOf(*db, "b"), 2);
}

TEST(DatabaseOpening, AFileWithoutAReadableHeaderIsRefusedAndLeftUntouched) {
    for (const std::string& bytes : {putLine("a", 1) + "\n", std::string("garbage\n") + kHeader + "\n",
                                    std::string("[]\n") + kHeader + "\n"}) {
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
    writeFile(path, "{\"version\":1,\"kor");
    const auto db = Database::open(path);
    EXPECT_EQ(db->storeNames().size(), 0u);
    EXPECT_EQ(readFile(path), std::string(kHeader) + "\n");
}

TEST(DatabaseOpening, AFileOfANewerFormatOrWithACodecIsRefused) {
    for (const std::string header : {"{\"version\":1,\"korvantaLog\":2}", "{\"version\":1,\"codec\":\"aes\"}"}) {
        TempDir dir;
        const auto path = dir.file("korvanta.db");
        writeFile(path, header + "\n" + putLine("a", 1) + "\n");
        EXPECT_THROW(Database::open(path), StorageError) << header;
        EXPECT_EQ(readFile(path), header + "\n" + putLine("a", 1) + "\n");
    }
}

TEST(DatabaseOpening, ALoneTemporaryTwinIsTheDatabase) {
    TempDir dir;
    writeFile(dir.file("~korvanta.db"), std::string(kHeader) + "\n" + putLine("a", 7) + "\n");
    const auto db = Database::open(dir.file("korvanta.db"));
    EXPECT_EQ(valueOf(*db, "a"), 7);
    EXPECT_FALSE(std::filesystem::exists(dir.file("~korvanta.db")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("korvanta.db")));
}

TEST(DatabaseOpening, WhenBothFilesExistTheDatabaseFileWins) {
    TempDir dir;
    writeFile(dir.file("korvanta.db"), std::string(kHeader) + "\n" + putLine("a", 1) + "\n");
    writeFile(dir.file("~korvanta.db"), std::string(kHeader) + "\n" + putLine("a", 2));
    EXPECT_EQ(valueOf(*Database::open(dir.file("korvanta.db")), "a"), 1);
}

TEST(DatabaseOpening, InvalidUtf8PiecesAreDroppedAndTheRestReadStrictly) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    writeFile(path, std::string(kHeader) + "\r\n" + putLine("a", 1) + "\r\n" + "{\"key\":\"b\xFF\"}\r\n" +
                        putLine("c", 3) + "\r\n");
    const auto db = Database::open(path);
    EXPECT_TRUE(db->openingReport().invalidUtf8);
    EXPECT_TRUE(db->compactedOnOpen());
    EXPECT_EQ(valueOf(*db, "a"), 1);
    EXPECT_EQ(valueOf(*db, "c"), 3);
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
    writeFile(path, std::string(kHeader) + "\n" + putLine("a", 1) + "\n{\"version\":1,\"korvantaLog\":1,\"note\":1}\n");
    const auto db = Database::open(path);
    EXPECT_FALSE(db->openingReport().damaged());
    EXPECT_EQ(valueOf(*db, "a"), 1);
}

TEST(DatabaseOpening, AFileWithoutAFinalLineEndGetsItsNextLineOnALineOfItsOwn) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    writeFile(path, std::string(kHeader) + "\n" + putLine("a", 1));
    Database::open(path)->put("entities", "b", Json{{"v", 2}});
    const auto db = Database::open(path);
    EXPECT_FALSE(db->openingReport().damaged());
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
    const auto db = Database::open(path);
    EXPECT_TRUE(db->compactedOnOpen());
    EXPECT_EQ(readFile(path), std::string(kHeader) + "\n" + putLine("a", 6) + "\n");
}

} // namespace
} // namespace korvanta::storage
