#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvanta::storage {

// The one escape of stored values: a map with exactly one member whose name starts with "@"
// would read as a typed value, so it is stored wrapped as {"@": map}; reading unwraps it.
Json encodeValue(const Json& value);
Json decodeValue(Json value);

// True when writing the value needs the escape anywhere inside it.
bool needsEscape(const Json& value);

// The text of one record line, without the line feed.
std::string putLine(std::string_view store, std::string_view key, const Json& value);
std::string deleteLine(std::string_view store, std::string_view key);
std::string headerLine(const Json& header);

// The header a file starts with: {"version":V,"korvantaLog":1}.
Json fileHeader(int databaseVersion);
// The line that closes a commit: the header again, carrying the commit's number. A reader that
// knows nothing of commits takes it for a repeated header, which the format allows.
std::string commitMarkerLine(int databaseVersion, std::int64_t commit);

// Whether the record's line, escapes included, nests at most kMaxJsonDepth deep, so that it can be
// read back. Walks the value without recursion. requireStorable throws NestingError when not.
bool isStorable(const Json& value);
void requireStorable(const Json& value);

} // namespace korvanta::storage
