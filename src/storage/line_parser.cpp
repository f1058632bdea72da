/*
 * Turns one line of the database file into a ParsedLine by two routes. The first matches the text
 * literally against the put and delete shapes and parses only the value; when it gives up, the
 * same text goes through the full JSON parser, which accepts members in any order and also
 * recognises headers. Giving up is therefore no verdict on the line: only the second route calls
 * it damaged, and it says why.
 */
#include "storage/line_parser.h"

#include "core/json_reader.h"
#include "storage/log_format.h"
#include "storage/value_codec.h"

#include <cstring>
#include <memory>
#include <optional>

namespace korvanta::storage {
namespace {

// Reads a JSON string without escapes starting at pos; the lines this program writes nearly
// always have such keys and store names. Anything else is left to the full parser.
bool plainString(std::string_view text, std::size_t& pos, std::string& out) {
    if (pos >= text.size() || text[pos] != '"')
        return false;
    const std::size_t start = ++pos;
    while (pos < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == '"') {
            out.assign(text.substr(start, pos - start));
            ++pos;
            return true;
        }
        // A backslash would need unescaping, and JSON forbids raw control characters in strings,
        // so both go to the full parser.
        if (c == '\\' || c < 0x20)
            return false;
        ++pos;
    }
    return false;
}

bool expect(std::string_view text, std::size_t& pos, std::string_view literal) {
    // A mismatch leaves pos where it was, which lets parseWrittenShape try the delete literal and
    // then the put literal at the same place.
    if (text.substr(pos, literal.size()) != literal)
        return false;
    pos += literal.size();
    return true;
}

Json valueOf(std::string_view valueText, Json parsed) {
    // Scanning the raw text for '@' is cheaper than walking the parsed value. parseAnyShape passes
    // the whole line, so there an '@' in the key also leads to decodeValue.
    return std::memchr(valueText.data(), '@', valueText.size()) ? decodeValue(std::move(parsed)) : std::move(parsed);
}

// The exact shapes this program writes, parsed without building the wrapper object: only the
// value goes through the JSON parser.
std::optional<ParsedLine> parseWrittenShape(std::string_view text) {
    ParsedLine line;
    std::size_t pos = 0;
    if (!expect(text, pos, R"({"key":)") || !plainString(text, pos, line.key))
        return std::nullopt;
    if (expect(text, pos, R"(,"deleted":true,"store":)")) {
        if (!plainString(text, pos, line.store) || text.substr(pos) != "}")
            return std::nullopt;
        line.kind = ParsedLine::Kind::Delete;
        return line;
    }
    // At least one character must stand between the colon and the closing brace: with nothing
    // there, pos is size - 1 and the line is turned down before the value is cut out.
    if (!expect(text, pos, R"(,"store":)") || !plainString(text, pos, line.store) ||
        !expect(text, pos, R"(,"value":)") || text.size() < pos + 2 || text.back() != '}')
        return std::nullopt;
    const std::string_view valueText = text.substr(pos, text.size() - pos - 1);
    // The line's own object is one level of the limit.
    Json value = parseJsonText(valueText, kMaxJsonDepth - 1);
    if (value.is_discarded())
        return std::nullopt;
    line.record = std::make_shared<const Json>(valueOf(valueText, std::move(value)));
    line.kind = ParsedLine::Kind::Put;
    return line;
}

ParsedLine damaged(const char* why) {
    ParsedLine line;
    line.why = why;
    return line;
}

ParsedLine parseAnyShape(std::string_view text) {
    Json parsed = parseJsonText(text);
    if (parsed.is_discarded() || !parsed.is_object())
        return damaged("is not a JSON object");

    const auto key = parsed.find("key");
    if (key == parsed.end()) {
        if (!parsed.contains(kVersionMember))
            return damaged("is neither a record nor a header");
        ParsedLine header;
        header.kind = ParsedLine::Kind::Header;
        header.value = std::move(parsed);
        return header;
    }
    if (!key->is_string())
        return damaged("has a key that is not text");

    ParsedLine line;
    line.key = key->get<std::string>();
    if (const auto store = parsed.find("store"); store != parsed.end()) {
        if (!store->is_string())
            return damaged("has a store name that is not text");
        line.store = store->get<std::string>();
    }
    // Only a literal true deletes. With false or a number here the line is still read as a put and
    // needs a value.
    if (const auto deleted = parsed.find("deleted");
        deleted != parsed.end() && deleted->is_boolean() && deleted->get<bool>()) {
        line.kind = ParsedLine::Kind::Delete;
        return line;
    }
    const auto value = parsed.find("value");
    if (value == parsed.end())
        return damaged("puts a record without a value");
    line.record = std::make_shared<const Json>(valueOf(text, std::move(*value)));
    line.kind = ParsedLine::Kind::Put;
    return line;
}

} // namespace

bool isHeaderObject(const Json& line) {
    return line.is_object() && line.contains(kVersionMember) && !line.contains("key");
}

ParsedLine parseLine(std::string_view text) {
    // The optional is a named object, so without the move its record strings would be copied.
    if (auto written = parseWrittenShape(text))
        return std::move(*written);
    return parseAnyShape(text);
}

} // namespace korvanta::storage
