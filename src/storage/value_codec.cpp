/*
 * Builds the text of the log's lines and applies or undoes the "@" escape on the values inside
 * them. Encoding, the check for whether it is needed and the depth count all rest on looksTyped(),
 * so they agree on which maps get wrapped. Decoding goes by the wrapper alone and leaves other
 * maps whose single name starts with "@" as they are.
 */
#include "storage/value_codec.h"

#include "core/json_depth.h"
#include "storage/log_format.h"

namespace korvanta::storage {
namespace {

bool looksTyped(const Json& map) {
    // The bare name "@" counts too: {"@":5} looks like a wrapper itself, so it is stored as
    // {"@":{"@":5}}.
    return map.size() == 1 && map.begin().key().starts_with('@');
}

bool isEscapeWrapper(const Json& value) {
    return value.is_object() && value.size() == 1 && value.begin().key() == "@";
}

Json decodeChildren(Json value);

Json decodeNode(Json value) {
    // Takes off one wrapper only. For {"@":{"@":5}} the inner map goes to decodeChildren(), not
    // back here, so {"@":5} comes back instead of 5.
    if (isEscapeWrapper(value))
        return decodeChildren(std::move(value.begin().value()));
    return decodeChildren(std::move(value));
}

// Decodes everything below the value but not the value itself, so that a wrapped {"@": ...}
// comes back exactly as it was written.
Json decodeChildren(Json value) {
    if (value.is_object()) {
        for (auto& member : value.items())
            member.value() = decodeNode(std::move(member.value()));
    } else if (value.is_array()) {
        for (auto& element : value)
            element = decodeNode(std::move(element));
    }
    return value;
}

// A map written wrapped in {"@": ...} takes two levels of the line.
std::size_t storedLevels(const Json& container) {
    return container.is_object() && looksTyped(container) ? 2 : 1;
}

// Brings its own leading comma, so a line without a store name is still valid JSON.
std::string storeMember(std::string_view store) {
    // The default store, which this system never uses, is the only one written without a name.
    return store.empty() ? std::string() : ",\"store\":" + Json(std::string(store)).dump();
}

} // namespace

bool needsEscape(const Json& value) {
    if (value.is_object()) {
        if (looksTyped(value))
            return true;
        for (const auto& member : value.items())
            if (needsEscape(member.value()))
                return true;
    } else if (value.is_array()) {
        for (const auto& element : value)
            if (needsEscape(element))
                return true;
    }
    return false;
}

Json encodeValue(const Json& value) {
    if (value.is_object()) {
        Json encoded = Json::object();
        for (const auto& member : value.items())
            encoded[member.key()] = encodeValue(member.value());
        // Wrapped only after its members are encoded, so the wrapper is not escaped in turn:
        // {"@a":1} becomes {"@":{"@a":1}}.
        if (looksTyped(value))
            return Json{{"@", std::move(encoded)}};
        return encoded;
    }
    if (value.is_array()) {
        Json encoded = Json::array();
        for (const auto& element : value)
            encoded.push_back(encodeValue(element));
        return encoded;
    }
    return value;
}

Json decodeValue(Json value) {
    return decodeNode(std::move(value));
}

std::string putLine(std::string_view store, std::string_view key, const Json& value) {
    // Most of the work of encodeValue() is rebuilding the value as a copy; a value that needs no
    // escape is written directly.
    const std::string valueText = needsEscape(value) ? encodeValue(value).dump() : value.dump();
    return "{\"key\":" + Json(std::string(key)).dump() + storeMember(store) + ",\"value\":" + valueText + "}";
}

std::string deleteLine(std::string_view store, std::string_view key) {
    // A deletion carries no value: key "7" in store "bills" gives
    // {"key":"7","deleted":true,"store":"bills"}.
    return "{\"key\":" + Json(std::string(key)).dump() + ",\"deleted\":true" + storeMember(store) + "}";
}

std::string headerLine(const Json& header) {
    return header.dump();
}

Json fileHeader(int databaseVersion) {
    return Json{{std::string(kVersionMember), databaseVersion}, {std::string(kFormatMember), kFormatVersion}};
}

std::string commitMarkerLine(int databaseVersion, std::int64_t commit) {
    Json marker = fileHeader(databaseVersion);
    marker[std::string(kCommitMember)] = commit;
    return marker.dump();
}

bool isStorable(const Json& value) {
    // One level for the line's own object around the value.
    return 1 + nestingDepth(value, storedLevels) <= kMaxJsonDepth;
}

void requireStorable(const Json& value) {
    if (!isStorable(value))
        throw NestingError();
}

} // namespace korvanta::storage
