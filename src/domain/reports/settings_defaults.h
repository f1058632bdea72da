#pragma once

#include "core/json.h"

#include <string_view>

namespace korvanta {

// The default of every shop setting: it applies wherever the key is absent or null.
const Json& settingDefault(std::string_view key);
const Json& settingDefaults();

} // namespace korvanta
