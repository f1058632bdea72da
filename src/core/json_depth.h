#pragma once

#include "core/format_error.h"
#include "core/json.h"

#include <cstddef>
#include <string_view>

namespace korvanta {

// How deeply arrays and objects may nest in any JSON this program reads or stores. Copies,
// comparisons, the value escape and nlohmann's own parser all walk JSON recursively, so deeper
// input would exhaust the stack; it is refused where it enters instead: a database line that
// nests deeper is damaged, a backup that does is refused, and so is a record about to be written.
inline constexpr std::size_t kMaxJsonDepth = 256;

inline constexpr std::string_view kRecordTooDeep = "السجل متداخل لأكثر من 256 مستوى فلا يمكن حفظه";

// A record refused because it nests deeper than kMaxJsonDepth; the message is kRecordTooDeep.
class NestingError : public FormatError {
public:
    NestingError() : FormatError(std::string(kRecordTooDeep)) {}
};

// Whether the arrays and objects of the JSON text nest at most maxDepth levels deep. A scan
// without parsing: brackets inside strings are text, and it stops as soon as the limit is passed.
// Text that is not JSON may pass; the parser that follows refuses it.
bool nestsWithin(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

// The nesting depth of a value, walked without recursion: 0 for a scalar, 1 for {} or [1,2].
// levelsOf, when given, says how many levels a container counts for (a container that is written
// wrapped in another counts for two); it is asked about every array and object.
using ContainerLevels = std::size_t (*)(const Json& container);
std::size_t nestingDepth(const Json& value, ContainerLevels levelsOf = nullptr);

} // namespace korvanta
