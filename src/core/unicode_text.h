#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvanta {

// What people type into a name or password field, made comparable. Works on UTF-8 text.

// Blanks (Unicode white space, the no-break spaces and the byte-order mark) removed at both ends.
std::string trimBlanks(std::string_view text);

// Letters of the Latin, Greek and Cyrillic scripts in lower case; every other character kept.
std::string toLowerCase(std::string_view text);

// The number of characters (code points); an invalid byte counts as one.
std::size_t characterCount(std::string_view text);

} // namespace korvanta
