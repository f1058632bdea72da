/*
 * Turns the text typed in the settings dialogs into JSON patches, and stored values back into
 * editable text. Input is split, trimmed and checked, and the first bad piece throws, so a caller
 * gets a whole patch or none. Device types are parsed before prices because each price line is
 * checked against that list. No state is kept between calls.
 */
#include "domain/reports/settings_input.h"

#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/front_desk/price_input.h"

#include <algorithm>

namespace korvanta {
namespace {

constexpr std::string_view kShopAndCurrencyRequired = "اسم المحل والعملة مطلوبان";
constexpr std::string_view kTypeCount = "أدخل من نوع واحد إلى 30 نوعًا";
constexpr std::string_view kBadPriceLine = "راجع اسم النوع والسعر في كل سطر";
constexpr std::string_view kArabicComma = "\u060C";
constexpr std::size_t kMaxTypes = 30;

// Empty pieces are kept: "a,,b" gives three and an empty text gives one. The pieces are views into
// the text, which must outlive them.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

// Hundredths written as a decimal that always has a point: 3000 -> "30.0", 2550 -> "25.5", 25 -> "0.25".
std::string unitsText(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Negating as unsigned keeps the smallest 64-bit value well defined, where a signed negation
    // would overflow.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(hundredths) : static_cast<std::uint64_t>(hundredths);
    const std::uint64_t cents = magnitude % 100;
    // One trailing zero is dropped, so cents of 50 become "5", while cents of 5 need a leading
    // zero: 2505 gives "25.05", not "25.5".
    std::string fraction =
        cents % 10 == 0 ? std::to_string(cents / 10) : (cents < 10 ? "0" : "") + std::to_string(cents);
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + fraction;
}

} // namespace

Json shopSettingsPatch(std::string_view shop, std::string_view currency, const std::string& billing,
                       std::int64_t rounding, std::int64_t warning, bool sound) {
    const std::string shopName = trimBlanks(shop);
    const std::string currencyText = trimBlanks(currency);
    // Checked after trimming, so a name made of blanks is refused like an empty one.
    if (shopName.empty() || currencyText.empty())
        throw StateError(std::string(kShopAndCurrencyRequired));
    return Json{{"shop", shopName},   {"currency", currencyText}, {"rounding", rounding},
                {"warning", warning}, {"billing", billing},       {"sound", sound}};
}

std::vector<std::string> parseDeviceTypes(std::string_view text) {
    std::string unified(text);
    // splitAt takes a single char and the Arabic comma is longer than that in UTF-8, so it becomes
    // a Latin comma first. The search resumes at the same offset because the text has shrunk.
    for (std::size_t at = unified.find(kArabicComma); at != std::string::npos; at = unified.find(kArabicComma, at))
        unified.replace(at, kArabicComma.size(), ",");
    std::vector<std::string> types;
    for (const std::string_view piece : splitAt(unified, ',')) {
        std::string name = trimBlanks(piece);
        // The first occurrence keeps its place and names are compared exactly: "PS5, ps5, PS5"
        // leaves two names.
        if (!name.empty() && std::find(types.begin(), types.end(), name) == types.end())
            types.push_back(std::move(name));
    }
    // The limit applies after blanks and repeats are gone, so 31 entries with one repeat still
    // pass.
    if (types.empty() || types.size() > kMaxTypes)
        throw StateError(std::string(kTypeCount));
    return types;
}

std::string deviceTypesText(const std::vector<std::string>& types) {
    std::string text;
    for (const std::string& type : types)
        text += (text.empty() ? "" : ", ") + type;
    return text;
}

Json parseTypePrices(std::string_view text, const std::vector<std::string>& types) {
    // The VIP form must match exactly, with one space: for the type "PS5" the names "PS5" and "PS5
    // VIP" are known.
    const auto known = [&](const std::string& name) {
        return std::any_of(types.begin(), types.end(),
                           [&](const std::string& type) { return name == type || name == type + " VIP"; });
    };
    Json prices = Json::object();
    for (const std::string_view line : splitAt(text, '\n')) {
        if (trimBlanks(line).empty())
            continue;
        // A line needs exactly one equals sign; "PS5=30=40" splits into three parts and is
        // refused.
        const std::vector<std::string_view> parts = splitAt(line, '=');
        const std::string name = parts.size() == 2 ? trimBlanks(parts[0]) : std::string();
        const std::optional<double> price = parts.size() == 2 ? readDecimal(parts[1]) : std::nullopt;
        // A price too large for 64 bits would be stored as garbage; it is refused like any bad line.
        const std::optional<std::int64_t> hundredths = price && *price > 0 ? roundedTimes(*price, 100) : std::nullopt;
        if (!hundredths || !known(name))
            throw StateError(std::string(kBadPriceLine));
        prices[name] = *hundredths;
    }
    return prices;
}

std::string typePricesText(const Json& typePrices) {
    std::string text;
    if (!typePrices.is_object())
        return text;
    for (const auto& [name, value] : typePrices.items()) {
        // A value that is not a number is shown as "0.0", which parseTypePrices refuses until a
        // real price is typed.
        const std::int64_t hundredths = value.is_number() ? value.get<std::int64_t>() : 0;
        text += (text.empty() ? "" : "\n") + name + "=" + unitsText(hundredths);
    }
    return text;
}

Json identitySettingsPatch(std::string_view typesText, std::string_view pricesText, bool time24, const Json& logo) {
    // Prices are checked against the new list, not the saved one, so a price line left over from a
    // removed type fails the whole save.
    const std::vector<std::string> types = parseDeviceTypes(typesText);
    Json prices = parseTypePrices(pricesText, types);
    return Json{{"deviceTypes", types}, {"typePrices", std::move(prices)}, {"time24", time24}, {"logo", logo}};
}

} // namespace korvanta
