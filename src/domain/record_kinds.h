#pragma once

#include "core/json.h"
#include "core/record.h"

#include <string_view>

// The "kind" of every record the shop keeps. A record's kind is set when it is made and never
// changes; the lists, the indexes and every check of what a record is read it through isKind.
namespace korvanta::kinds {

inline constexpr char activity[] = "activity";
inline constexpr char booking[] = "booking";
inline constexpr char controller[] = "controller";
inline constexpr char customer[] = "customer";
inline constexpr char device[] = "device";
inline constexpr char leg[] = "leg";
inline constexpr char order[] = "order";
inline constexpr char product[] = "product";
inline constexpr char queue[] = "queue";
inline constexpr char session[] = "session";
inline constexpr char settings[] = "settings";
inline constexpr char staff[] = "staff";

} // namespace korvanta::kinds

namespace korvanta {

// Whether the record is of that kind, deleted or not. False for anything that is not a map.
inline bool isKind(const Json& record, std::string_view kind) {
    return textView(record, "kind") == kind;
}

} // namespace korvanta
