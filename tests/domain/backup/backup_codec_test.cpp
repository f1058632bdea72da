// The encrypted backup envelope: what opens, what does not, and that nothing else is told apart.
#include "core/base64.h"
#include "core/format_error.h"
#include "core/json.h"
#include "domain/backup/backup_codec.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace korvanta {
namespace {

// The key of the committed fixtures in tests/data/backup; a test key, never a shop's.
constexpr char kFixtureKey[] = "q7Y2bF0xWm3Lk9Tz4Rv8Hn1Pc6Ds5Ue0Ag2Ji7Ko3Mw";
// The shop name is Arabic, so the round trips also cover text of more than one byte per character.
constexpr char kSnapshot[] = R"({"format":"korvanta","version":1,"createdAt":"2026-03-05T18:00:00.000Z",)"
                             R"("items":{"settings":{"id":"settings","kind":"settings","shop":"بلاي زون"}}})";

// The directory comes from the KORVANTA_TEST_DATA macro, which the build has to define.
std::string fixture(const std::string& name) {
    return test::readFile(std::string(KORVANTA_TEST_DATA) + "/backup/" + name);
}

// Turns the outcome into text that can be compared: the message of a StateError, or "opened" when
// nothing was thrown. An exception of another type is not caught and fails the test, so low-level
// errors cannot slip through unnoticed.
std::string refusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const StateError& error) {
        return error.what();
    }
    return "opened";
}

// 32 bytes are 256 bits, and at six bits a character they need 43 characters (42 would hold 252).
// The padding sign that would fill up the last group is left out.
TEST(BackupCodec, NewKeysAre43UrlSafeCharactersOf32RandomBytes) {
    const std::string key = BackupCodec::newKey();
    EXPECT_EQ(key.size(), 43u);
    EXPECT_TRUE(isBase64(key, Base64Alphabet::UrlSafe)) << key;
    EXPECT_EQ(BackupCodec::keyBytes(key).size(), 32u);
    EXPECT_NE(BackupCodec::newKey(), key);
}

TEST(BackupCodec, TwoEncryptionsOfOneTextDifferAndBothDecrypt) {
    const std::string key = BackupCodec::newKey();
    const std::string first = BackupCodec::encrypt(kSnapshot, key);
    const std::string second = BackupCodec::encrypt(kSnapshot, key);
    // A fresh nonce for each encryption is what makes the envelopes differ although text and key
    // are the same. Reusing one under the same key would break the protection of an authenticated
    // cipher such as this.
    EXPECT_NE(Json::parse(first).at("nonce"), Json::parse(second).at("nonce"));
    EXPECT_NE(first, second);
    EXPECT_EQ(BackupCodec::decrypt(first, key), kSnapshot);
    EXPECT_EQ(BackupCodec::decrypt(second, key), kSnapshot);
}

TEST(BackupCodec, TheEnvelopeHasTheDocumentedMembersInOrder) {
    const Json envelope = Json::parse(BackupCodec::encrypt(kSnapshot, kFixtureKey));
    std::vector<std::string> keys;
    for (const auto& [name, value] : envelope.items())
        keys.push_back(name);
    // The expected order is not alphabetical, so the check also relies on Json keeping members in
    // the order they were written.
    EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "nonce", "mac", "data"}));
    EXPECT_EQ(envelope.at("format"), "korvanta-encrypted");
    EXPECT_EQ(envelope.at("version"), 1);
    // The lengths are those of the decoded bytes, not of the Base64 text, which is longer.
    EXPECT_EQ(decodeBase64(envelope.at("nonce").get<std::string>()).size(), 12u);
    EXPECT_EQ(decodeBase64(envelope.at("mac").get<std::string>()).size(), 16u);
}

// Made once by this codec and committed: a change of the associated text or of the envelope
// would orphan every backup that shops already hold.
TEST(BackupCodec, ABackupMadeEarlierStillOpens) {
    EXPECT_EQ(BackupCodec::decrypt(fixture("shop.krbackup"), kFixtureKey), fixture("shop.json"));
}

TEST(BackupCodec, KeysAsAnOwnerMightPasteThemOpen) {
    const std::string envelope = fixture("shop.krbackup");
    const std::string key = kFixtureKey;
    const std::string bytes = BackupCodec::keyBytes(key);
    // The same 32 bytes written in the other alphabet take 44 characters, the last being "=";
    // cutting at 43 below drops just that sign.
    std::string standard = encodeBase64(bytes); // "+" "/" and "=" padding
    struct Case {
        const char* rule;
        std::string key;
    } cases[] = {
        {"blanks and a line break around it", "  " + key + "\r\n"},
        {"the padding added back", key + "="},
        {"the standard alphabet with padding", standard},
        {"the standard alphabet without padding", standard.substr(0, 43)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackupCodec::decrypt(envelope, c.key), fixture("shop.json")) << c.rule;
}

TEST(BackupCodec, KeysOfAnotherLengthAreRefused) {
    const std::string key = kFixtureKey;
    struct Case {
        const char* rule;
        std::string key;
        std::string message;
    } cases[] = {
        {"42 significant characters", key.substr(0, 42), std::string(kBadRecoveryKey)},
        {"44 significant characters", key + "A", std::string(kBadRecoveryKey)},
        {"empty", "", std::string(kBadRecoveryKey)},
        {"not Base64", key.substr(0, 42) + "*", kBase64FormatMessage},
    };
    for (const Case& c : cases) {
        // Encrypting tells what is wrong with the key, while decrypting answers with the one
        // general message. The key check must therefore throw the exact reason, and decrypt has to
        // replace it.
        EXPECT_EQ(refusalOf([&] { BackupCodec::encrypt(kSnapshot, c.key); }), c.message) << c.rule;
        EXPECT_EQ(refusalOf([&] { BackupCodec::decrypt(fixture("shop.krbackup"), c.key); }), kCannotOpenBackup)
            << c.rule;
    }
}

// Changes one member in place and writes the envelope out again, so the remaining members keep
// their values and a refusal can be traced to that one change.
std::string withMember(const std::string& envelope, const char* member, const std::function<void(Json&)>& change) {
    Json parsed = Json::parse(envelope);
    change(parsed[member]);
    return parsed.dump();
}

// The index must lie inside the text, as it is not checked.
void flipCharacter(Json& value, std::size_t at) {
    std::string text = value.get<std::string>();
    // An 'A' becomes 'B' and anything else becomes 'A', so the character is sure to change. Both
    // letters are valid Base64, so the damage gets past decoding and has to be caught by the
    // authentication.
    text[at] = text[at] == 'A' ? 'B' : 'A';
    value = text;
}

TEST(BackupCodec, EveryDamageEndsInTheOneMessage) {
    const std::string good = fixture("shop.krbackup");
    struct Case {
        const char* rule;
        std::string envelope;
        // Rows that leave the key out use the fixture key, so their refusal comes from the
        // envelope; one row gives a sound envelope with a different key.
        std::string key = kFixtureKey;
    } cases[] = {
        {"one character of data changed", withMember(good, "data", [](Json& v) { flipCharacter(v, 20); })},
        {"one character of nonce changed", withMember(good, "nonce", [](Json& v) { flipCharacter(v, 3); })},
        {"one character of mac changed", withMember(good, "mac", [](Json& v) { flipCharacter(v, 5); })},
        {"format of a plain snapshot", withMember(good, "format", [](Json& v) { v = "korvanta"; })},
        {"another version", withMember(good, "version", [](Json& v) { v = 2; })},
        {"a nonce that is not Base64", withMember(good, "nonce", [](Json& v) { v = "***"; })},
        {"a mac that is not text", withMember(good, "mac", [](Json& v) { v = 5; })},
        {"data missing", withMember(good, "data", [](Json& v) { v = nullptr; })},
        {"not JSON", "not a backup"},
        {"another key", good, BackupCodec::newKey()},
        {"a gzip stream cut short", fixture("truncated-gzip.krbackup")},
        {"a stream shorter than any gzip member", fixture("short-stream.krbackup")},
        {"content that is not UTF-8", fixture("not-utf8.krbackup")},
    };
    // Errors arise at different stages, from parsing JSON to checking the UTF-8 of the result.
    // Each must come out as a StateError with the same text, so a new stage in decrypt needs the
    // same treatment.
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf([&] { BackupCodec::decrypt(c.envelope, c.key); }), kCannotOpenBackup) << c.rule;
}

TEST(BackupCodec, ADeclaredSizeOver256MiBIsRefused) {
    // The size limit is refused with the same message as damage, so the user is not told which
    // check failed.
    EXPECT_EQ(refusalOf([&] { BackupCodec::decrypt(fixture("declares-300mib.krbackup"), kFixtureKey); }),
              kCannotOpenBackup);
}

// Empty text still makes a complete envelope, so it must not be taken for missing data on the way
// back.
TEST(BackupCodec, AnEmptyTextRoundTrips) {
    const std::string key = BackupCodec::newKey();
    EXPECT_EQ(BackupCodec::decrypt(BackupCodec::encrypt("", key), key), "");
}

} // namespace
} // namespace korvanta
