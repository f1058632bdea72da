#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace korvanta {

// Small typed readers over plain records. An absent key and null read the same.
std::string text(const Json& record, std::string_view key, const std::string& fallback = {});
// As text, without a copy: valid while the record lives. Empty when absent or not text.
std::string_view textView(const Json& record, std::string_view key);
std::int64_t integerOr(const Json& record, std::string_view key, std::int64_t fallback);
bool flag(const Json& record, std::string_view key, bool fallback = false);
bool isDeleted(const Json& record);
bool has(const Json& record, std::string_view key);

} // namespace korvanta
