// The gzip bounds that keep a hostile backup from exhausting memory.
#include "domain/backup/gzip.h"

#include <gtest/gtest.h>

#include <string>

namespace korvanta {
namespace {

using Reason = GzipError::Reason;

std::optional<Reason> refusal(const std::string& stream, std::uint32_t maxBytes) {
    try {
        gzipInflate(stream, maxBytes);
    } catch (const GzipError& error) {
        return error.reason;
    }
    return std::nullopt;
}

void declare(std::string& stream, std::uint32_t size) {
    for (int i = 0; i < 4; ++i)
        stream[stream.size() - 4 + i] = static_cast<char>(size >> (8 * i) & 0xFF);
}

TEST(Gzip, CompressedTextInflatesBack) {
    const std::string text(100'000, 'x');
    const std::string stream = gzipCompress(text, 6);
    EXPECT_LT(stream.size(), 1'000u);
    EXPECT_EQ(gzipInflate(stream, 100'000), text);
}

// The body below is not deflate data at all: only a check made before inflating can give the
// declared-size reason rather than the corrupt one.
TEST(Gzip, ADeclaredSizeOverTheBoundIsRefusedBeforeInflating) {
    std::string stream = gzipCompress("abc", 6);
    stream.replace(10, stream.size() - 18, std::string(stream.size() - 18, '\xff'));
    declare(stream, 1'001);
    EXPECT_EQ(refusal(stream, 1'000), Reason::DeclaredTooLarge);
    declare(stream, 1'000);
    EXPECT_EQ(refusal(stream, 1'000), Reason::Corrupt);
}

TEST(Gzip, AStreamWhoseTrailerUnderstatesItsSizeStopsAtTheBound) {
    std::string stream = gzipCompress(std::string(50'000, 'x'), 6);
    declare(stream, 10);
    EXPECT_EQ(refusal(stream, 1'000), Reason::InflatesTooLarge);
}

TEST(Gzip, ShortAndCutStreamsAreRefused) {
    const std::string stream = gzipCompress("some text", 6);
    EXPECT_EQ(refusal(stream.substr(0, 17), 1'000), Reason::TooShort);
    EXPECT_EQ(refusal(stream.substr(0, stream.size() - 1), 0xFFFFFFFF), Reason::Corrupt);
}

TEST(Gzip, FurtherMembersAreRead) {
    EXPECT_EQ(gzipInflate(gzipCompress("ab", 6) + gzipCompress("cd", 6), 1'000), "abcd");
}

} // namespace
} // namespace korvanta
