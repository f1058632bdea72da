// Reading amounts typed into the dialogs and rounding them to hundredths or minutes.
#include "domain/front_desk/price_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvanta {
namespace {

// The result is the typed number times 100, rounded on its decimal digits: "12.5" gives 1250 and
// "1e2" is 100 units, so 10000. Blanks around the number and a leading plus are accepted, trailing
// text is not. A typed "0" gives no value, whereas "0.004" gives the value 0, so callers must tell
// an empty result from a zero.
TEST(TypedHundredths, ReadsADecimalNumberOfCurrencyUnits) {
    const struct {
        const char* typed;
        std::optional<std::int64_t> hundredths;
    } cases[] = {
        {"25", 2500},
        {"12.5", 1250},
        {" 40.0 ", 4000},
        {"+3", 300},
        {".5", 50},
        {"1e2", 10000},
        {"0.004", 0},   // below half a piastre: the store refuses it
        {"0.005", 1},   // half a piastre goes up
        {"1.005", 101}, // the typed digits, not their binary approximation (100.4999...)
        {"2.675", 268},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12,5", std::nullopt},
        {"12.5 ج", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"1e300", std::nullopt}, // too many hundredths for any amount
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedHundredths(c.typed), c.hundredths);
    }
}

TEST(RoundedTimes, RoundsHalvesAwayFromZero) {
    const struct {
        const char* rule;
        double value;
        std::int64_t factor;
        std::optional<std::int64_t> result;
    } cases[] = {
        {"an hour and a half of credit", 1.5, 60, 90},
        {"0.01 hours make a minute", 0.01, 60, 1},
        {"0.008 hours make none", 0.008, 60, 0},
        {"1,666.66 hours are 99,999.6 minutes", 1666.66, 60, 100'000},
        {"1,667 hours", 1667, 60, 100'020},
        {"a negative half goes down", -0.005, 100, -1},
        {"zero", 0.0, 100, 0},
        {"a tiny amount", 5e-324, 100, 0},
        {"beyond 64 bits", 1e17, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(roundedTimes(c.value, c.factor), c.result);
    }
}

// A second decimal appears only when it is needed: 4050 is shown as "40.5" and 4055 as "40.55".
TEST(EditableAmount, ShowsAStoredAmountWithAtLeastOneDecimalAndReadsBackTheSame) {
    const struct {
        std::int64_t hundredths;
        const char* shown;
    } cases[] = {{4000, "40.0"}, {4050, "40.5"}, {4055, "40.55"}, {5, "0.05"}, {0, "0.0"}, {-150, "-1.5"}};
    for (const auto& c : cases) {
        EXPECT_EQ(editableAmount(c.hundredths), c.shown);
        // typedHundredths gives no value for zero or negative input, so 0 and -150 are compared as
        // text only.
        if (c.hundredths > 0) {
            EXPECT_EQ(typedHundredths(editableAmount(c.hundredths)), c.hundredths) << c.shown;
        }
    }
}

} // namespace
} // namespace korvanta
