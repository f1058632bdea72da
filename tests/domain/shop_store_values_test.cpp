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
    EXPECT_EQ(empty.store->setting("rounding"), 1);
    EXPECT_EQ(empty.store->setting("warning"), 10);
    EXPECT_EQ(empty.store->setting("billing"), "device");
    EXPECT_EQ(empty.store->setting("sound"), true);
    EXPECT_EQ(empty.store->setting("time24"), false);
    EXPECT_TRUE(empty.store->setting("logo").is_null());
    EXPECT_EQ(empty.store->money(1999), "19.99 ج.م");
    EXPECT_EQ(empty.store->deviceTypes(), (std::vector<std::string>{"PS5", "PS4", "Xbox", "PC"}));

    auto f = withSettings({{"id", "settings"}, {"kind", "settings"}, {"rounding", 15}, {"warning", nullptr},
                           {"currency", "USD"}, {"deviceTypes", {"PS5", "VR"}}});
    EXPECT_EQ(f.store->setting("rounding"), 15);
    EXPECT_EQ(f.store->setting("warning"), 10);
    EXPECT_EQ(f.store->money(250), "2.50 USD");
    EXPECT_EQ(f.store->deviceTypes(), (std::vector<std::string>{"PS5", "VR"}));
}

TEST(ShopStoreValues, DefaultRateIsTheWholePartOfTheTypePrice) {
    auto f = withSettings(
        {{"id", "settings"}, {"kind", "settings"}, {"typePrices", {{"PS5", 5000}, {"PC", 3250.9}, {"VR", "x"}}}});
    EXPECT_EQ(f.store->defaultRate("PS5"), 5000);
    EXPECT_EQ(f.store->defaultRate("PC"), 3250);
    EXPECT_EQ(f.store->defaultRate("ps5"), 0);
    EXPECT_EQ(f.store->defaultRate("VR"), 0);
    EXPECT_EQ(f.store->defaultRate("Xbox"), 0);
}

} // namespace
} // namespace korvanta
