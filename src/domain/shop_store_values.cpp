#include "core/money.h"
#include "core/record.h"
#include "domain/reports/settings_defaults.h"
#include "domain/shop_store.h"

#include <cmath>

namespace korvanta {

Json ShopStore::setting(std::string_view key) const {
    const RecordPtr record = settings();
    const auto it = record->find(key);
    return it == record->end() || it->is_null() ? settingDefault(key) : *it;
}

std::string ShopStore::money(std::int64_t amount) const {
    const RecordPtr record = settings();
    const auto currency = record->find("currency");
    return formatMoney(amount, currency != record->end() && currency->is_string()
                                   ? currency->get<std::string>()
                                   : settingDefault("currency").get<std::string>());
}

std::vector<std::string> ShopStore::deviceTypes() const {
    const RecordPtr record = settings();
    std::vector<std::string> types;
    if (const auto stored = record->find("deviceTypes"); stored != record->end() && stored->is_array())
        for (const Json& type : *stored)
            if (type.is_string())
                types.push_back(type.get<std::string>());
    if (types.empty())
        for (const Json& type : settingDefault("deviceTypes"))
            types.push_back(type.get<std::string>());
    return types;
}

std::int64_t ShopStore::defaultRate(std::string_view type) const {
    const RecordPtr record = settings();
    const auto prices = record->find("typePrices");
    if (prices == record->end() || !prices->is_object())
        return 0;
    return integerOr(*prices, type, 0);
}

} // namespace korvanta
