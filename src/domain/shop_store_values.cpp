/*
 * Answers questions about devices and settings from the store's current records. Most settings
 * fall back to settingDefault when the stored value is missing or has the wrong form, while a
 * missing rate becomes 0.
 */
#include "domain/store_values.h"

#include "core/money.h"
#include "core/record.h"
#include "domain/reports/settings_defaults.h"
#include "domain/shop_store.h"

#include <cmath>

namespace korvanta {

std::vector<RecordPtr> devices(const ShopStore& store) {
    return store.all(kinds::device);
}

Json setting(const ShopStore& store, std::string_view key) {
    // Holding the pointer keeps the settings record alive while the iterator into it is in use.
    const RecordPtr record = store.settings();
    const auto it = record->find(key);
    return it == record->end() || it->is_null() ? settingDefault(key) : *it;
}

std::string money(const ShopStore& store, std::int64_t amount) {
    const RecordPtr record = store.settings();
    const auto currency = record->find("currency");
    // A currency that is stored but is not a string is treated like a missing one.
    return formatMoney(amount, currency != record->end() && currency->is_string()
                                   ? currency->get<std::string>()
                                   : settingDefault("currency").get<std::string>());
}

std::vector<std::string> deviceTypes(const ShopStore& store) {
    const RecordPtr record = store.settings();
    std::vector<std::string> types;
    // Entries that are not strings are skipped, so a list such as [3, null] yields nothing and the
    // defaults are used below.
    if (const auto stored = record->find("deviceTypes"); stored != record->end() && stored->is_array())
        for (const Json& type : *stored)
            if (type.is_string())
                types.push_back(type.get<std::string>());
    if (types.empty())
        for (const Json& type : settingDefault("deviceTypes"))
            types.push_back(type.get<std::string>());
    return types;
}

std::int64_t defaultRate(const ShopStore& store, std::string_view type) {
    const RecordPtr record = store.settings();
    const auto prices = record->find("typePrices");
    if (prices == record->end() || !prices->is_object())
        return 0;
    // The type is the key inside typePrices; no default table is consulted when it is absent.
    return integerOr(*prices, type, 0);
}

} // namespace korvanta
