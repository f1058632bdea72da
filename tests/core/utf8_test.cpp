#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace korvanta {
namespace {

TEST(Utf8, AcceptsWellFormedAndRefusesMalformedText) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii that runs past eight bytes", true},
        {"جهاز بلايستيشن ٥", true},
        {"\xF0\x9F\x8E\xAE game", true},
        {"\xC3\x28", false},         // bad continuation
        {"\xC0\xAF", false},         // overlong slash
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"abcdefgh\xE2\x82", false}, // truncated at the end, after the ASCII fast path
        {"\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
}

} // namespace
} // namespace korvanta
