#pragma once

#include <memory>
#include <nlohmann/json.hpp>

namespace korvanta {

// Records keep their member order (it is part of their stored text) and keep an
// integer distinct from a real number, which is why the ordered flavour is used.
using Json = nlohmann::ordered_json;

// A committed record is immutable and shared between the store, the storage
// engine and any reader holding an older state.
using RecordPtr = std::shared_ptr<const Json>;

} // namespace korvanta
