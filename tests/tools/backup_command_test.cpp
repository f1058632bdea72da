// korvanta-tool backup: opening, making and checking a backup away from the shop.
#include "backup_command.h"
#include "domain/accounts/record_validation.h"
#include "domain/backup/backup_codec.h"
#include "domain/backup/backup_document.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korvanta::tool {
namespace {

// Must stay the key that shop.krbackup opens with; a different one here means making that fixture
// again.
constexpr char kFixtureKey[] = "q7Y2bF0xWm3Lk9Tz4Rv8Hn1Pc6Ds5Ue0Ag2Ji7Ko3Mw";

std::string data(const std::string& name) {
    return std::string(KORVANTA_TEST_DATA) + "/backup/" + name;
}

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The input stands in for standard input, which matters only when the key is given as "-". Output
// is kept as raw bytes, so an encrypted backup can be passed on to the codec unchanged.
Outcome run(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = backupCommand(args, in, out, err);
    return {code, out.str(), err.str()};
}

TEST(BackupCommand, DecryptPrintsTheSnapshotDocument) {
    const Outcome r = run({"decrypt", data("shop.krbackup"), "--key", kFixtureKey});
    EXPECT_EQ(r.code, 0);
    // Compared byte for byte, so the command may not add even a closing newline to the document.
    EXPECT_EQ(r.out, test::readFile(data("shop.json")));
}

TEST(BackupCommand, AKeyFromTheStandardInputOpensTheBackup) {
    // The newline is what a piped or typed key ends with; it must not become part of the key.
    const Outcome r = run({"decrypt", data("shop.krbackup"), "--key", "-"}, std::string(kFixtureKey) + "\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, test::readFile(data("shop.json")));
}

TEST(BackupCommand, EncryptMakesABackupThatOpensWithTheKey) {
    const Outcome r = run({"encrypt", data("shop.json"), "--key", kFixtureKey});
    ASSERT_EQ(r.code, 0) << r.err;
    // Opening the result with the codec itself checks the command without relying on its own
    // decrypt. The next check feeds it a backup in place of a document, which is refused with 2.
    EXPECT_EQ(BackupCodec::decrypt(r.out, kFixtureKey), test::readFile(data("shop.json")));
    EXPECT_EQ(run({"encrypt", data("shop.krbackup"), "--key", kFixtureKey}).code, 2);
}

TEST(BackupCommand, VerifyCountsTheRecordsPerKind) {
    const Outcome r = run({"verify", data("shop.krbackup"), "--key", kFixtureKey});
    EXPECT_EQ(r.code, 0) << r.err;
    // The kinds come in alphabetical order, and the total is their sum: 1+2+1+1+1+1+1+2 = 10.
    EXPECT_EQ(r.out, "activity: 1\ndevice: 2\nleg: 1\norder: 1\nproduct: 1\nsession: 1\nsettings: 1\nstaff: 2\n"
                     "records: 10\na restore would accept this backup\n");
}

TEST(BackupCommand, VerifyTellsARefusedBackupFromOneThatDoesNotOpen) {
    // A plain document needs no key. It can be read but breaks a record rule, hence 1; a backup
    // that cannot be opened gives 2.
    const Outcome refused = run({"verify", data("two-open-legs.json")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, std::string(kTwoRunningLegs) + "\n");
    const Outcome wrongKey = run({"verify", data("shop.krbackup"), "--key", BackupCodec::newKey()});
    EXPECT_EQ(wrongKey.code, 2);
    EXPECT_EQ(wrongKey.err, std::string(kCannotOpenBackup) + "\n");
}

TEST(BackupCommand, VerifyRefusesAValueNestedTooDeepWithoutCrashing) {
    test::TempDir dir;
    for (const std::size_t depth : {20'000u, 200'000u}) {
        std::string document = test::readFile(data("shop.json"));
        const std::string deep = R"("type":"PS5","deep":)" + std::string(depth, '[') + std::string(depth, ']');
        // 12 is the length of "type":"PS5" with its quotes. The replacement starts with that same
        // pair and adds a "deep" member after it, so the document stays well-formed JSON and only
        // the nesting is at fault.
        document.replace(document.find(R"("type":"PS5")"), 12, deep);
        const auto file = dir.file("deep.json");
        test::writeFile(file, document);
        const Outcome verify = run({"verify", file.string()});
        EXPECT_EQ(verify.code, 2) << depth;
        EXPECT_EQ(verify.err, std::string(kBadBackupFile) + "\n") << depth;

        const Outcome encrypted = run({"encrypt", file.string(), "--key", kFixtureKey});
        EXPECT_EQ(encrypted.code, 2) << depth << ": a backup is never made of it";
    }
}

TEST(BackupCommand, MisusedCommandsShowTheUsage) {
    // The rows lack a key, name an unknown subcommand, lack a file, and end on --key without its
    // value.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"decrypt", data("shop.krbackup")}, {"shred", data("shop.json")}, {"verify"}, {"verify", "x", "--key"}})
        EXPECT_EQ(run(args).code, 64);
}

} // namespace
} // namespace korvanta::tool
