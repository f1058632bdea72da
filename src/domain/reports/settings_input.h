#pragma once

#include "core/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

// What the settings dialogs read from their inputs and write back into them. Each builder returns
// the exact patch its dialog saves with ShopStore::saveSettings, or throws StateError with the
// sentence the dialog shows, so the dialogs hold no rules of their own.

// The shop dialog: name and currency trimmed and required.
Json shopSettingsPatch(std::string_view shop, std::string_view currency, const std::string& billing,
                       std::int64_t rounding, std::int64_t warning, bool sound);

// The identity dialog's types: split at Latin and Arabic commas, trimmed, empty pieces and repeats
// dropped; one to thirty names.
std::vector<std::string> parseDeviceTypes(std::string_view text);
std::string deviceTypesText(const std::vector<std::string>& types);

// The identity dialog's price lines, "type=price" or "type VIP=price" in currency units, one a line;
// blank lines ignored, a later line for the same name replacing an earlier one. Prices in hundredths.
Json parseTypePrices(std::string_view text, const std::vector<std::string>& types);
std::string typePricesText(const Json& typePrices);

// The identity dialog's save: types, then prices, then the four fields it writes. logo is null or Base64.
Json identitySettingsPatch(std::string_view typesText, std::string_view pricesText, bool time24, const Json& logo);

} // namespace korvanta
