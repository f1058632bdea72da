/*
 * Checks base64 in both directions: known pairs, the URL-safe alphabet, the rules for what is
 * accepted, and the error text. isBase64 and decodeBase64 are held to the same rules, so a text
 * the first refuses must make the second throw FormatError.
 */
#include "core/base64.h"
#include "core/format_error.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

TEST(Base64, EncodesTheRfc4648Vectors) {
    // The lengths 0 to 6 go through each possible remainder of three bytes: one byte left over
    // needs two padding characters, two need one, and none needs no padding.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(encodeBase64(bytes), text);
        EXPECT_EQ(decodeBase64(text), bytes);
    }
}

TEST(Base64, UrlSafeUsesItsOwnAlphabetWithoutPadding) {
    // The first three bytes split into the six-bit values 62, 63, 62, 63, the two on which the
    // alphabets differ; the last byte leaves a group that would need padding.
    const std::string bytes("\xfb\xff\xbf\x01", 4);
    EXPECT_EQ(encodeBase64(bytes), "+/+/AQ==");
    EXPECT_EQ(encodeBase64Url(bytes), "-_-_AQ");
    EXPECT_EQ(decodeBase64("-_-_AQ", Base64Alphabet::UrlSafe), bytes);
    EXPECT_EQ(decodeBase64("-_+/AQ==", Base64Alphabet::Either), bytes);
}

TEST(Base64, WhatCountsAsBase64) {
    // A group may lack its padding but not have too much. One character left over, as in the five
    // of Zm9vY, carries only six bits, less than a byte.
    const struct {
        const char* rule;
        const char* text;
        Base64Alphabet alphabet;
        bool valid;
    } cases[] = {
        {"padding may be left out", "Zm8", Base64Alphabet::Standard, true},
        {"padding present must complete the group", "Zm8==", Base64Alphabet::Standard, false},
        {"padding only at the end", "Zg==Zm8=", Base64Alphabet::Standard, false},
        {"three padding characters", "Z===", Base64Alphabet::Standard, false},
        {"a lone character cannot be decoded", "Zm9vY", Base64Alphabet::Standard, false},
        {"no blanks", "Zm9v Yg==", Base64Alphabet::Standard, false},
        {"URL-safe characters are not standard", "-_8=", Base64Alphabet::Standard, false},
        {"standard characters are not URL-safe", "+/8=", Base64Alphabet::UrlSafe, false},
        {"either alphabet accepts both", "+_8=", Base64Alphabet::Either, true},
        {"non-ASCII", "Zm9v٣", Base64Alphabet::Standard, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isBase64(c.text, c.alphabet), c.valid) << c.rule;
        if (!c.valid) {
            EXPECT_THROW(decodeBase64(c.text, c.alphabet), FormatError) << c.rule;
        }
    }
}

TEST(Base64, TheFormatErrorReadsAsASentence) {
    try {
        decodeBase64("@@@@");
        // Reached only when nothing was thrown, so that an accepted text cannot pass the test.
        FAIL() << "accepted";
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), kBase64FormatMessage);
    }
}

} // namespace
} // namespace korvanta
