/*
 * Builds throwaway stores, either with no settings record or with one written straight into
 * storage, and reads them back through free functions. The checks fix the fallback for each
 * setting and show that bad or missing data gives a usable value, not an error.
 */
#include "domain/store_values.h"
#include "support/store_fixture.h"

#include <gtest/gtest.h>

namespace korvanta {
namespace {

using test::StoreFixture;

StoreFixture withSettings(const Json& settings) {
    return StoreFixture([&](storage::Transaction& t) { t.put("entities", "settings", settings); });
}

TEST(ShopStoreValues, SettingsDefaultWhereAbsentOrNull) {
    StoreFixture empty;
    EXPECT_EQ(setting(*empty.store, "rounding"), 1);
    EXPECT_EQ(setting(*empty.store, "warning"), 10);
    EXPECT_EQ(setting(*empty.store, "billing"), "device");
    EXPECT_EQ(setting(*empty.store, "sound"), true);
    EXPECT_EQ(setting(*empty.store, "time24"), false);
    EXPECT_TRUE(setting(*empty.store, "logo").is_null());
    // Amounts are whole hundredths, so 1999 prints as 19.99, followed by the default currency
    // label.
    EXPECT_EQ(money(*empty.store, 1999), "19.99 ج.م");
    EXPECT_EQ(deviceTypes(*empty.store), (std::vector<std::string>{"PS5", "PS4", "Xbox", "PC"}));

    auto f = withSettings({{"id", "settings"},
                           {"kind", "settings"},
                           {"rounding", 15},
                           {"warning", nullptr},
                           {"currency", "USD"},
                           {"deviceTypes", {"PS5", "VR"}}});
    EXPECT_EQ(setting(*f.store, "rounding"), 15);
    // A stored null falls back to 10 just as a missing key does.
    EXPECT_EQ(setting(*f.store, "warning"), 10);
    EXPECT_EQ(money(*f.store, 250), "2.50 USD");
    // A stored list replaces the default list and is not merged with it.
    EXPECT_EQ(deviceTypes(*f.store), (std::vector<std::string>{"PS5", "VR"}));
}

TEST(ShopStoreValues, DefaultRateIsTheWholePartOfTheTypePrice) {
    auto f = withSettings(
        {{"id", "settings"}, {"kind", "settings"}, {"typePrices", {{"PS5", 5000}, {"PC", 3250.9}, {"VR", "x"}}}});
    EXPECT_EQ(defaultRate(*f.store, "PS5"), 5000);
    // The fraction is cut, not rounded: 3250.9 gives 3250.
    EXPECT_EQ(defaultRate(*f.store, "PC"), 3250);
    // Type names match by exact case, and an unknown type or a non-numeric price gives 0.
    EXPECT_EQ(defaultRate(*f.store, "ps5"), 0);
    EXPECT_EQ(defaultRate(*f.store, "VR"), 0);
    EXPECT_EQ(defaultRate(*f.store, "Xbox"), 0);
}

} // namespace
} // namespace korvanta
