/*
 * Trims, lower-cases and counts UTF-8 text by stepping through it one decoded character at a time.
 * Every public function advances by the length decodeAt returns, which is at least 1, so the loops
 * end on malformed input too. Case mapping covers fixed code point ranges and does not depend on
 * the locale.
 */
#include "core/unicode_text.h"

#include <cstdint>

namespace korvanta {
namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// Reads one character; an invalid sequence is taken as its first byte alone.
Decoded decodeAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A stray continuation byte (0x80 to 0xBF) gets length 0 and, like a sequence cut off by the
    // end of the text, falls into the one-byte case below.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length <= 1 || at + length > text.size())
        return {lead, 1};
    // The shift leaves just the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3
    // and 4. For D9 A0 that gives 0x19, then 0x19 << 6 | 0x20 = 0x660.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {lead, 1};
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    return {codePoint, length};
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isBlank(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
           c == 0xFEFF;
}

// Maps one code point to one code point, and the letters it changes keep their UTF-8 width. The
// gaps in the ranges are deliberate: 0xD7 is the multiplication sign, 0x3A2 is unassigned, and
// 0x130 has no lower-case neighbour.
char32_t lowerCaseOf(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    // Latin Extended-A pairs upper and lower case as even and odd neighbours, with a shift in the middle.
    if (((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && c % 2 == 0)
        return c + 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && c % 2 == 1)
        return c + 1;
    if (c == 0x178)
        return 0xFF;
    return c;
}

} // namespace

std::string trimBlanks(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Decoded d = decodeAt(text, begin);
        if (!isBlank(d.codePoint))
            break;
        begin += d.length;
    }
    // Scans forward and moves end past each non-blank character, because characters vary in width.
    // Inner blanks are kept, and a text of blanks alone gives an empty string.
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size();) {
        const Decoded d = decodeAt(text, at);
        at += d.length;
        if (!isBlank(d.codePoint))
            end = at;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string toLowerCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded d = decodeAt(text, at);
        // Length 1 with a value of 0x80 or more can only mean an invalid byte; encoding it as a
        // code point would turn one byte into two.
        if (d.length == 1 && d.codePoint >= 0x80)
            out += text[at]; // an invalid byte stays as it was
        else
            appendUtf8(out, lowerCaseOf(d.codePoint));
        at += d.length;
    }
    return out;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += decodeAt(text, at).length)
        ++count;
    return count;
}

} // namespace korvanta
