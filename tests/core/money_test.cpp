/*
 * Checks that formatMoney reads amounts as hundredths and leaves out the decimals when they are
 * zero.
 */
#include "core/money.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvanta {
namespace {

TEST(Money, WholeAmountsHaveNoDecimalsOthersHaveTwo) {
    // For -5 the sign must survive although the whole part is 0. The smallest 64-bit value has no
    // positive counterpart, so plain negation would overflow.
    const struct {
        std::int64_t amount;
        const char* currency;
        const char* expected;
    } cases[] = {
        {0, "ج.م", "0 ج.م"},        {1999, "ج.م", "19.99 ج.م"},
        {1500, "ج.م", "15 ج.م"},    {1550, "ج.م", "15.50 ج.م"},
        {5, "ج.م", "0.05 ج.م"},     {250, "USD", "2.50 USD"},
        {-150, "ج.م", "-1.50 ج.م"}, {-200, "ج.م", "-2 ج.م"},
        {-5, "ج.م", "-0.05 ج.م"},   {std::numeric_limits<std::int64_t>::min(), "X", "-92233720368547758.08 X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMoney(c.amount, c.currency), c.expected) << c.amount;
}

} // namespace
} // namespace korvanta
