// What the menu sold on a day: orders belong to the day their bill was closed.
#include "domain/reports/food_sales.h"
#include "domain/reports/reports.h"
#include "report_records.h"

namespace korvanta {
namespace {

using namespace test;

std::vector<std::string> idsOf(const std::vector<RecordPtr>& records) {
    std::vector<std::string> ids;
    for (const RecordPtr& record : records)
        ids.push_back(text(*record, "id"));
    return ids;
}

class FoodSales : public ::testing::Test {
protected:
    LocalZone zone{kShopZone};
};

// An order has no selling day of its own; it takes the one on which its session closed. That
// leaves no day for an order on an open bill or one whose session cannot be found. Cancelled and
// archived orders are dropped even though their bills closed on 5 March. The late bill brings 2
// times 1000 to 6 March.
TEST_F(FoodSales, EachOrderCountsOnTheLocalDayItsBillClosedAndNowhereElse) {
    Shop shop({
        session("late", "ليلي", "2026-03-05T22:30:00.000Z"), // 00:30 on 6 March, local
        session("day", "نهاري", "2026-03-05T15:00:00.000Z"),
        session("open", "مفتوحة", ""),
        session("archived", "مؤرشفة", "2026-03-05T15:00:00.000Z", {{"deleted", true}}),
        order("taken5closed6", "late", "شاي", 1000, 2),
        order("sold5", "day", "قهوة", 1500, 1),
        order("cancelled", "day", "قهوة", 1500, 4, {{"cancelled", true}}),
        order("onOpenBill", "open", "شاي", 1000, 1),
        order("onArchivedBill", "archived", "شاي", 1000, 1, {{"deleted", true}}),
        order("noSession", "missing", "شاي", 1000, 1),
    });

    EXPECT_EQ(idsOf(shop.s().soldOrders(kMarch5)), std::vector<std::string>{"sold5"});
    EXPECT_EQ(idsOf(shop.s().soldOrders(kMarch6)), std::vector<std::string>{"taken5closed6"});
    EXPECT_EQ(foodRevenue(shop.s(), kMarch5), 1500);
    EXPECT_EQ(foodRevenue(shop.s(), kMarch6), 2000);
    EXPECT_EQ(foodRevenue(shop.s(), {2026, 3, 4}), 0);
}

// Play starts at 23:30 local and 45 minutes later it is 00:15 on 6 March. The order keeps a time
// stamp from 5 March, so the test would fail if sales went by when the order was taken.
TEST_F(FoodSales, AnOrderTakenBeforeMidnightMovesToTheDayTheFinishClosedTheBill) {
    Shop shop;
    shop.clock.set(date("2026-03-05T21:30:00Z")); // 23:30 local
    const std::string id = shop.startTimed("d1", 120);
    // Writes the order straight into the records, so no menu product has to exist first. Its value
    // is 1250 times 3, or 3750.
    shop.ok(shop.s()._mutate("orders", "طلب", [&](WorkingCopy& records) {
        records.put("tea", order("tea", id, "شاي", 1250, 3, {{"at", stamp(shop.clock.now())}}));
    }));
    EXPECT_TRUE(shop.s().soldOrders(kMarch5).empty()) << "an open bill sells nothing yet";

    shop.clock.advance(minutes(45));
    shop.ok(shop.s().finish(id));
    EXPECT_TRUE(shop.s().soldOrders(kMarch5).empty());
    EXPECT_EQ(idsOf(shop.s().soldOrders(kMarch6)), std::vector<std::string>{"tea"});
    EXPECT_EQ(foodRevenue(shop.s(), kMarch6), 3750);
}

// Each order carries its own copy of the product's name, and lines are formed by that text. "o1"
// and "o3" share a name and add up to 2000 + 1000, while "o2" stays apart with 1200.
TEST_F(FoodSales, GroupsByTheCopiedNameSoARenamedProductGivesTwoLines) {
    Shop shop({
        session("a", "أ", "2026-03-05T15:00:00.000Z"),
        order("o1", "a", "شاي", 1000, 2),
        order("o2", "a", "شاي بالنعناع", 1200, 1),
        order("o3", "a", "شاي", 1000, 1),
    });
    const std::vector<FoodLine> lines = foodSalesByName(shop.s().soldOrders(kMarch5));
    // Has to stop the test on a mismatch, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "شاي");
    EXPECT_EQ(lines[0].value, 3000);
    EXPECT_EQ(lines[1].name, "شاي بالنعناع");
    EXPECT_EQ(lines[1].value, 1200);
}

} // namespace
} // namespace korvanta
