#pragma once

#include "core/json.h"
#include "core/json_depth.h"

#include <cstddef>
#include <string_view>

namespace korvanta {

// Reads JSON text several times faster than the general parser, for the shapes this program
// writes: records and their members, plain and simply escaped strings, integers up to 18 digits,
// decimals. Opening a shop reads every record through it, so it decides how long opening takes.
//
// Returns false, leaving out unspecified, for anything it does not read: malformed text, and also
// valid text outside its reach (\u escapes, repeated member names, very deep nesting, integers
// beyond 18 digits, decimals out of double range). What it does read comes out exactly as
// nlohmann's parser would produce it: same members in the same order, same number types.
bool readJsonQuickly(std::string_view text, Json& out);

// Reads one value that starts at position in text, after any white space, and moves position just
// past it; the same reach and the same results as readJsonQuickly. Lets a large document be walked
// member by member without ever holding it whole. Position is left as it was when it returns false.
bool readJsonValueQuickly(std::string_view text, std::size_t& position, Json& out);

// The quick reader, then nlohmann's parser for whatever it declines. A discarded value when the
// text is not JSON or nests deeper than maxDepth.
Json parseJsonText(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

} // namespace korvanta
