/*
 * Checks that bytes are well-formed UTF-8, skipping ASCII eight bytes at a time and decoding the
 * rest one sequence at a time. The first bad sequence ends the check, and empty input is valid.
 */
#include "core/utf8.h"

#include <cstdint>

namespace korvanta {

bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Fast path over runs of ASCII, which is nearly all of a data file.
        while (p + 8 <= end) {
            std::uint64_t chunk;
            // Copying into an integer avoids an unaligned read; a set top bit in one of the eight
            // bytes means the chunk is not pure ASCII.
            __builtin_memcpy(&chunk, p, 8);
            if (chunk & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length;
        std::uint32_t codePoint;
        // C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF, so
        // neither is accepted as a lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (p[i] & 0x3F);
        }
        // Rejects overlong forms, surrogates and values past U+10FFFF: E0 80 80 decodes to 0,
        // below 0x800, and fails here.
        if ((length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) ||
            (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)))
            return false;
        p += length;
    }
    return true;
}

} // namespace korvanta
