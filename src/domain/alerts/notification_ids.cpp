/*
 * Turns a leg's stored id and end into repeatable integers. The key text is decoded from UTF-8,
 * split again into UTF-16 units and folded into a hash, which is then reduced to the id range.
 */
#include "domain/alerts/notification_ids.h"

#include "core/record.h"

#include <cstddef>

namespace korvanta {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence starting at `at`, advancing it; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + length > text.size()) {
        // Only one byte is skipped, so a cut sequence gives one U+FFFD per byte: E2 82 at the end
        // of the text yields two.
        ++at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return value;
}

std::uint32_t keyHash(std::string_view key) {
    std::uint32_t h = 0x811C9DC5u;
    const auto mix = [&h](std::uint32_t unit) {
        h = (h ^ unit) * 16777619u; // unsigned arithmetic wraps modulo 2^32
        // Clears the top and the lowest bit after each unit. This belongs to the hash: masking
        // once after the loop would give other ids.
        h &= 0x7FFFFFFEu;
    };
    for (std::size_t at = 0; at < key.size();) {
        const char32_t point = nextCodePoint(key, at);
        if (point > 0xFFFF) {
            // U+1F600 has offset 0xF600 and mixes in as 0xD83D, then 0xDE00.
            const char32_t offset = point - 0x10000;
            mix(0xD800 + (offset >> 10));
            mix(0xDC00 + (offset & 0x3FF));
        } else {
            mix(point);
        }
    }
    return h;
}

} // namespace

std::string notificationKey(const Json& leg) {
    return text(leg, "id") + ":" + text(leg, "end");
}

std::int64_t notificationId(std::string_view key) {
    // Hash, modulus and offset are all even, which leaves id + 1 free for the warning: a hash of
    // 2,000,000,002 gives 1002 and 1003.
    return static_cast<std::int64_t>(keyHash(key) % 2'000'000'000u) + 1000;
}

std::int64_t warningNotificationId(std::string_view key) {
    return notificationId(key) + 1;
}

} // namespace korvanta
