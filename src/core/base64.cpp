/*
 * Converts bytes to Base64 text and back. Both encoders share one routine and differ only in the
 * digit string and in whether they pad. Checking and decoding look characters up in a 256-entry
 * table per alphabet and share one length check, so isBase64 accepts exactly the text that
 * decodeBase64 does not refuse.
 */
#include "core/base64.h"

#include "core/format_error.h"

#include <array>
#include <cstdint>

namespace korvanta {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::int8_t kInvalid = -1;

// Maps each byte value to its 6-bit digit or to kInvalid. Either passes both tests below, so '+'
// and '-' both become 62, '/' and '_' both become 63, and text mixing the alphabets decodes.
std::array<std::int8_t, 256> decodingTable(Base64Alphabet alphabet) {
    std::array<std::int8_t, 256> table;
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) {
        if (alphabet != Base64Alphabet::UrlSafe)
            table[static_cast<unsigned char>(kStandard[i])] = static_cast<std::int8_t>(i);
        if (alphabet != Base64Alphabet::Standard)
            table[static_cast<unsigned char>(kUrlSafe[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

// The tables are built once, on the first call, and live until the program ends, so callers may
// keep the reference.
const std::array<std::int8_t, 256>& tableFor(Base64Alphabet alphabet) {
    static const auto standard = decodingTable(Base64Alphabet::Standard);
    static const auto urlSafe = decodingTable(Base64Alphabet::UrlSafe);
    static const auto either = decodingTable(Base64Alphabet::Either);
    switch (alphabet) {
    case Base64Alphabet::Standard:
        return standard;
    case Base64Alphabet::UrlSafe:
        return urlSafe;
    default:
        return either;
    }
}

std::string encode(std::string_view bytes, const char* digits, bool padded) {
    std::string out;
    // Four characters for each started group of three: 4 bytes give (4 + 2) / 3 * 4 = 8. Unpadded
    // output may need fewer.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Going through uint8_t keeps a byte of 0x80 or more from sign-extending over the rest of
        // the group.
        const std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16 |
                                    static_cast<std::uint8_t>(bytes[i + 1]) << 8 |
                                    static_cast<std::uint8_t>(bytes[i + 2]);
        out += digits[group >> 18 & 63];
        out += digits[group >> 12 & 63];
        out += digits[group >> 6 & 63];
        out += digits[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over makes two digits, two bytes make three, with zeros for the missing
        // low bits. "M" (77) gives digits 19 and 16, "TQ", then "==" when padded.
        std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (rest == 2)
            group |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        out += digits[group >> 18 & 63];
        out += digits[group >> 12 & 63];
        if (rest == 2)
            out += digits[group >> 6 & 63];
        if (padded)
            out.append(3 - rest, '=');
    }
    return out;
}

// The length of text without its padding, or npos when text is not Base64 in the alphabet.
std::size_t significantLength(std::string_view text, const std::array<std::int8_t, 256>& table) {
    std::size_t length = text.size();
    std::size_t padding = 0;
    // At most two '=' are removed; a third stays within the length and fails the table lookup
    // below.
    while (length > 0 && text[length - 1] == '=' && padding < 2) {
        --length;
        ++padding;
    }
    if (padding > 0 && text.size() % 4 != 0)
        return std::string_view::npos;
    // A single leftover character carries 6 bits, too few for a byte.
    if (length % 4 == 1)
        return std::string_view::npos;
    for (std::size_t i = 0; i < length; ++i)
        if (table[static_cast<unsigned char>(text[i])] == kInvalid)
            return std::string_view::npos;
    return length;
}

} // namespace

std::string encodeBase64(std::string_view bytes) {
    return encode(bytes, kStandard, true);
}

std::string encodeBase64Url(std::string_view bytes) {
    return encode(bytes, kUrlSafe, false);
}

bool isBase64(std::string_view text, Base64Alphabet alphabet) {
    return significantLength(text, tableFor(alphabet)) != std::string_view::npos;
}

std::string decodeBase64(std::string_view text, Base64Alphabet alphabet) {
    const auto& table = tableFor(alphabet);
    const std::size_t length = significantLength(text, table);
    if (length == std::string_view::npos)
        throw FormatError(kBase64FormatMessage);
    std::string bytes;
    // A remainder of 2 or 3 characters adds 1 or 2 bytes to the full groups, hence the + 2.
    bytes.reserve(length / 4 * 3 + 2);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < length; ++i) {
        // Bytes already written shift out of the top of the unsigned buffer; only its lowest
        // `bits` bits are still pending. Bits left at the end are dropped, so "TQ" and "TR" both
        // decode to "M".
        buffer = buffer << 6 | static_cast<std::uint32_t>(table[static_cast<unsigned char>(text[i])]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>(buffer >> bits & 0xFF);
        }
    }
    return bytes;
}

} // namespace korvanta
