#pragma once

#include "core/json.h"

#include <string>
#include <string_view>

namespace korvanta::storage {

// One line of the database file, understood on its own, before it is applied in file order.
struct ParsedLine {
    enum class Kind { Put, Delete, Header, Damaged };
    Kind kind = Kind::Damaged;
    std::string store;
    std::string key;
    RecordPtr record;     // for a put
    Json value;           // the header object for a header
    const char* why = ""; // for a damaged line
};

ParsedLine parseLine(std::string_view text);

// Whether the text is a header line: an object with "version" and no "key".
bool isHeaderObject(const Json& line);

} // namespace korvanta::storage
