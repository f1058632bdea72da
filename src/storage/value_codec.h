#pragma once

#include "core/json.h"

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

} // namespace korvanta::storage
