// The shop settings: the merge into the one settings record, and the identity dialog's inputs.
#include "core/state_error.h"
#include "domain/reports/settings_input.h"
#include "domain/store_values.h"
#include "report_records.h"

namespace korvanta {
namespace {

using namespace test;

// All refusals of price lines share this one text, so the row's rule in the failure output is what
// tells the cases apart.
constexpr const char* kBadPriceLine = "راجع اسم النوع والسعر في كل سطر";

// The given fields are laid over the id and kind that a settings record carries. Comparing against
// the complete record also catches a field that a save dropped or added by mistake.
Json settingsRecord(Json fields) {
    Json record = {{"id", "settings"}, {"kind", "settings"}};
    record.update(fields);
    return record;
}

// Turns a refusal into its message so that one EXPECT_EQ covers both outcomes. Only StateError is
// caught; another exception type escapes and fails the test.
std::string refusalOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const StateError& error) {
        return error.what();
    }
    return "accepted";
}

// The patch replaces "rounding" (15 becomes 30) and adds two fields, while "shop" and
// "accountKey", which it does not name, must survive. The save also leaves an activity entry, read
// here as the last one.
TEST(SaveSettings, MergesThePatchAndKeepsEveryOtherField) {
    Shop shop({settingsRecord({{"shop", "النجوم"}, {"accountKey", "k1"}, {"rounding", 15}})});
    shop.ok(shop.s().saveSettings({{"rounding", 30}, {"billing", "player"}, {"deviceTypes", {"PS5", "PC"}}}));
    EXPECT_EQ(shop.record("settings"), settingsRecord({{"shop", "النجوم"},
                                                       {"accountKey", "k1"},
                                                       {"rounding", 30},
                                                       {"billing", "player"},
                                                       {"deviceTypes", {"PS5", "PC"}}}));
    EXPECT_EQ(text(*shop.s().all("activity").back(), "action"), "تعديل إعدادات المحل والأسعار");
}

TEST(SaveSettings, CreatesTheRecordWhenTheShopHasNone) {
    Shop shop;
    // Without this check the test could pass by merging into an existing record instead of
    // creating one.
    ASSERT_EQ(shop.s().find("settings"), nullptr);
    shop.ok(shop.s().saveSettings({{"currency", "USD"}}));
    EXPECT_EQ(shop.record("settings"), settingsRecord({{"currency", "USD"}}));
    // Amounts are held in hundredths, so 250 prints as 2.50, with the currency that was just
    // saved.
    EXPECT_EQ(money(shop.s(), 250), "2.50 USD");
}

// The first row logs in as the owner, so permission is not what stops it; its valid "shop" field
// is refused together with the empty list. The second row has a harmless patch, which leaves the
// user as the only reason.
TEST(SaveSettings, RefusesAnEmptyTypeListAndAUserWithoutThePricesPermission) {
    const struct {
        const char* rule;
        Json patch;
        std::string user;
        std::string message;
    } rows[] = {
        {"an empty list of device types",
         {{"shop", "x"}, {"deviceTypes", Json::array()}},
         "owner",
         "أضف نوع جهاز واحدًا على الأقل"},
        {"a user without the prices permission", {{"shop", "x"}}, "manager", std::string(kNoPermission)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        // A fresh shop for each row keeps one row's login and data from affecting the next.
        Shop shop({settingsRecord({{"shop", "النجوم"}})});
        shop.logIn(row.user);
        shop.refused([&] { return shop.s().saveSettings(row.patch); }, row.message);
    }
}

// Both the Latin and the Arabic comma separate types. Blank pieces are dropped and the second PS5
// is ignored, so five pieces leave three names in the order they first appear. A text of only
// commas and blanks gives no type and is refused.
TEST(SettingsInput, TypesAreSplitAtBothCommasTrimmedAndKeptOnce) {
    EXPECT_EQ(parseDeviceTypes("PS5،PS4, PS5 ,, Xbox"), (std::vector<std::string>{"PS5", "PS4", "Xbox"}));
    EXPECT_EQ(refusalOf([] { parseDeviceTypes(" , ، "); }), "أدخل من نوع واحد إلى 30 نوعًا");
    std::string thirtyOne;
    for (int i = 1; i <= 31; ++i)
        thirtyOne += "T" + std::to_string(i) + ",";
    // Cutting the text where "T31" begins leaves thirty names and a trailing comma, so the upper
    // limit is tested at exactly 30 and the empty last piece is shown not to count.
    EXPECT_EQ(parseDeviceTypes(thirtyOne.substr(0, thirtyOne.rfind("T31"))).size(), 30u);
    EXPECT_EQ(refusalOf([&] { parseDeviceTypes(thirtyOne); }), "أدخل من نوع واحد إلى 30 نوعًا");
}

// Prices become hundredths, rounded: 45.5 gives 4550, and 0.005 is half a hundredth and gives 1.
// Blank lines are skipped. "PS5 VIP" passes although only "PS5" is in the list, because a known
// type may carry that suffix after a blank.
TEST(SettingsInput, PriceLinesGiveHundredthsUnderTheTrimmedName) {
    const std::vector<std::string> types{"PS5", "PS4"};
    EXPECT_EQ(parseTypePrices("PS5=30\n\n  \nPS5 VIP = 45.5\nPS4=0.005", types),
              (Json{{"PS5", 3000}, {"PS5 VIP", 4550}, {"PS4", 1}}));
    EXPECT_EQ(parseTypePrices("PS5=30\nPS4=20\nPS5=35", types), (Json{{"PS5", 3500}, {"PS4", 2000}}))
        << "a later line replaces an earlier one in its place";
    EXPECT_EQ(parseTypePrices("", types), Json::object());
}

// One bad line throws, so the caller gets no prices at all, not even those of the good line in the
// last row.
TEST(SettingsInput, AnyBadPriceLineFailsTheWholeSave) {
    const std::vector<std::string> types{"PS5"};
    const struct {
        const char* rule;
        const char* text;
    } rows[] = {
        {"a price of 0", "PS5=0"},
        {"a negative price", "PS5=-5"},
        {"a price that is not a number", "PS5=ثلاثون"},
        {"an infinite price", "PS5=inf"},
        {"a price too large to store", "PS5=1e300"},
        {"two equals signs", "PS5=30=40"},
        {"no equals sign", "PS5 30"},
        {"a name that is not a type", "PS6=30"},
        {"VIP without a blank", "PS5VIP=30"},
        {"a good line before a bad one", "PS5=30\nPS6=30"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(refusalOf([&] { parseTypePrices(row.text, types); }), kBadPriceLine) << row.rule;
}

// Price lines are checked against the types typed in the same dialog, not the stored ones. With
// Xbox gone from the first text, its leftover price line names an unknown type.
TEST(SettingsInput, RemovingATypeWhosePriceLineStaysFailsTheSave) {
    EXPECT_EQ(refusalOf([] { identitySettingsPatch("PS5, PS4", "PS5=30\nXbox=25", false, nullptr); }), kBadPriceLine);
    EXPECT_EQ(
        identitySettingsPatch("PS5, PS4", "PS5=30", true, "bG9nbw=="),
        (Json{
            {"deviceTypes", {"PS5", "PS4"}}, {"typePrices", {{"PS5", 3000}}}, {"time24", true}, {"logo", "bG9nbw=="}}));
}

// A shop without a settings record falls back to the four default types. Prices are printed in
// their stored order with at least one decimal, so 3000 reads 30.0 and 25 reads 0.25.
TEST(SettingsInput, TheDialogTextsShowTheStoredTypesAndPrices) {
    EXPECT_EQ(deviceTypesText(deviceTypes(Shop().s())), "PS5, PS4, Xbox, PC");
    EXPECT_EQ(typePricesText(Json{{"PS5", 3000}, {"PS5 VIP", 2550}, {"PC", 25}}), "PS5=30.0\nPS5 VIP=25.5\nPC=0.25");
    // 2555 needs both decimals, so printing with only one would show up when the text is parsed
    // again.
    const Json prices = {{"PS5", 3000}, {"PS5 VIP", 2555}, {"PC", 25}};
    EXPECT_EQ(parseTypePrices(typePricesText(prices), {"PS5", "PC"}), prices) << "the text reads back as it was";
}

// Name and currency are trimmed before the check, so a name of blanks counts as empty. Either one
// being empty is enough for the refusal.
TEST(SettingsInput, TheShopDialogNeedsANameAndACurrency) {
    EXPECT_EQ(shopSettingsPatch(" النجوم ", " ج.م ", "device", 1, 10, false), (Json{{"shop", "النجوم"},
                                                                                    {"currency", "ج.م"},
                                                                                    {"rounding", 1},
                                                                                    {"warning", 10},
                                                                                    {"billing", "device"},
                                                                                    {"sound", false}}));
    EXPECT_EQ(refusalOf([] { shopSettingsPatch("  ", "ج.م", "device", 1, 10, true); }), "اسم المحل والعملة مطلوبان");
    EXPECT_EQ(refusalOf([] { shopSettingsPatch("النجوم", "", "device", 1, 10, true); }), "اسم المحل والعملة مطلوبان");
}

} // namespace
} // namespace korvanta
