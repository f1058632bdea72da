#include "core/json_reader.h"
#include "support/damaged_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvanta {
namespace {

// Equal values of equal types, members in the same order: Json's own == calls 5u and 5 equal.
bool identical(const Json& a, const Json& b) {
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !identical(x.value(), y.value()))
                return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!identical(a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

Json generalParse(const std::string& text) {
    return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

const std::string kRecord =
    R"({"id":"gs1wmwevls-lhjxsb","kind":"leg","device":"d-1","start":"2026-12-15T13:00:00.000000Z",)"
    R"("end":null,"rate":3000,"players":2,"discount":-150,"ratio":0.25,"scale":1.5e3,"open":true,)"
    R"("paid":false,"note":"جهاز \"بلايستيشن\" ٥\\n","tags":["زوجي",[],{}],"extra":{"a":[1,-0,2.0]}})";

TEST(JsonReader, ReadsTheShapesThisProgramWritesExactlyAsTheGeneralParser) {
    const std::vector<std::string> texts = {
        kRecord,
        "{}",
        "[]",
        " { \"a\" : [ 1 , 2 ] , \"b\" : { } }\r\n",
        "0",
        "-0",
        "999999999999999999",
        "-999999999999999999",
        "0.1",
        "-12.5e-3",
        "2E+2",
        R"("tab\tquote\"slash\/back\\\\bell\b\f\r")",
        "\"\xF0\x9F\x8E\xAE\"",
        "null",
        "[true,false,null]",
    };
    for (const std::string& text : texts) {
        Json quick;
        ASSERT_TRUE(readJsonQuickly(text, quick)) << text;
        EXPECT_TRUE(identical(quick, generalParse(text))) << text << " read as " << quick.dump();
    }
}

TEST(JsonReader, LeavesValidTextOutsideItsReachToTheGeneralParser) {
    const std::vector<std::string> texts = {
        R"("\u0041\u00e9\ud83c\udfae")",
        R"({"a":1,"b":2,"a":3})", // the later value takes the first one's place
        "18446744073709551615",   // 20 digits
        "18446744073709551616",   // beyond 64 bits: a real number
        "-9223372036854775809",
        "1e-400", // underflows to zero
        std::string(100, '[') + std::string(100, ']'),
    };
    for (const std::string& text : texts) {
        Json quick;
        EXPECT_FALSE(readJsonQuickly(text, quick)) << text;
        const Json parsed = parseJsonText(text);
        EXPECT_FALSE(parsed.is_discarded()) << text;
        EXPECT_TRUE(identical(parsed, generalParse(text))) << text;
    }
}

TEST(JsonReader, RefusesMalformedText) {
    const std::vector<std::string> texts = {
        "",        " ",     "{",     "}",   "{\"a\":}", "{\"a\" 1}", "{\"a\":1,}", "{a:1}",
        "[1,]",    "[1 2]", "01",    "-01", "1.",       ".5",        "-",          "1e",
        "1e+",     "+1",    "tru",   "nul", "NaN",      "\"open",    "\"\x01\"",   "\"\xC3\x28\"",
        "\"\\x\"", "{} {}", "1e400",
    };
    for (const std::string& text : texts) {
        Json quick;
        EXPECT_FALSE(readJsonQuickly(text, quick)) << text;
        EXPECT_TRUE(parseJsonText(text).is_discarded()) << text;
    }
}

// Damage a record at every position in every way that matters to the grammar: whatever the quick
// reader accepts must be exactly what the general parser reads, and the two must agree on refusals.
TEST(JsonReader, DamagedRecordsNeverReadDifferentlyFromTheGeneralParser) {
    const std::string replacements = "{}[]\":,.-+0129eE\\ tfnu\x01\x80";
    std::size_t accepted = 0;
    const auto check = [&](const std::string& text) {
        Json quick;
        const Json general = generalParse(text);
        if (readJsonQuickly(text, quick)) {
            ++accepted;
            ASSERT_FALSE(general.is_discarded()) << text;
            ASSERT_TRUE(identical(quick, general)) << text;
        }
        ASSERT_EQ(parseJsonText(text).is_discarded(), general.is_discarded()) << text;
    };
    test::forEachDamagedText(kRecord, replacements, check);
    // Most single changes inside strings and numbers leave valid JSON, which must stay on the
    // quick path: a reader that declined everything would pass the checks above.
    EXPECT_GT(accepted, kRecord.size());
}

} // namespace
} // namespace korvanta
