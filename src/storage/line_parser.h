#pragma once

#include "core/json.h"

#include <string>
#include <string_view>

namespace korvanta::storage {

// One line of the database file, understood on its own. Parsing needs no state, so the lines of
// a large file are parsed on several threads and only applied in order.
struct ParsedLine {
    enum class Kind { Put, Delete, Header, Damaged };
    Kind kind = Kind::Damaged;
    std::string store;
    std::string key;
    Json value;             // the record for a put, the header object for a header
    const char* why = "";   // for a damaged line
};

ParsedLine parseLine(std::string_view text);

// Whether the text is a header line: an object with "version" and no "key".
bool isHeaderObject(const Json& line);

} // namespace korvanta::storage
