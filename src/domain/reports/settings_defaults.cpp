/*
 * Keeps one table of default settings, built on first use and handed out by reference, with a
 * lookup into it.
 */
#include "domain/reports/settings_defaults.h"

namespace korvanta {

const Json& settingDefaults() {
    static const Json defaults = {
        {"shop", ""},
        {"currency", "ج.م"},
        {"rounding", 1},
        {"billing", "device"},
        {"warning", 10},
        {"sound", true},
        {"accountKey", nullptr},
        {"deviceTypes", {"PS5", "PS4", "Xbox", "PC"}},
        {"typePrices", Json::object()},
        {"time24", false},
        {"logo", nullptr},
        {"printer", nullptr},
    };
    return defaults;
}

const Json& settingDefault(std::string_view key) {
    // Static because a reference to it is returned; an unknown key therefore reads as null.
    static const Json none;
    const Json& defaults = settingDefaults();
    const auto it = defaults.find(key);
    return it == defaults.end() ? none : *it;
}

} // namespace korvanta
