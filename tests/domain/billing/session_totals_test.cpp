// The bill of a session: its orders and every leg, running or closed.
#include "domain/billing/billing.h"
#include "domain/billing/session_totals.h"
#include "shop_fixture.h"

namespace korvanta {
namespace {

using test::at;
using test::minutes;
using test::Shop;

// Keys in extra replace the defaults above them or are added to them, which is how a test marks an
// order cancelled or deleted.
Json order(const std::string& id, const std::string& group, std::int64_t unitPrice, std::int64_t quantity,
           Json extra = Json::object()) {
    Json record = {{"id", id},      {"kind", "order"},        {"group", group},       {"product", "p"},
                   {"name", "شاي"}, {"unitPrice", unitPrice}, {"quantity", quantity}, {"cancelled", false}};
    record.update(extra);
    return record;
}

// The leg starts at 17:00, an hour before the shop's clock, and has no closed key, so it counts as
// running unless extra says otherwise.
Json leg(const std::string& id, const std::string& group, Json extra) {
    Json record = {
        {"id", id},     {"kind", "leg"}, {"device", "d1"}, {"group", group}, {"start", "2026-03-05T17:00:00.000Z"},
        {"rate", 6000}, {"rounding", 1}};
    record.update(extra);
    return record;
}

// The closed leg is given a total of 2500 although its 30 minutes at 6000 an hour would come to
// 3000. The sum therefore shows that a closed leg counts with its stored total and is not priced
// again.
TEST(SessionTotals, CountOrdersNotCancelledAndEveryLegNotDeleted) {
    Shop shop({
        {{"id", "s"}, {"kind", "session"}, {"name", "أحمد"}},
        order("o1", "s", 1500, 2),
        order("o2", "s", 700, 1, {{"cancelled", true}, {"cancelReason", "خطأ"}}),
        order("o3", "s", 999, 1, {{"deleted", true}}),
        order("o4", "other", 5000, 1),
        leg("closed", "s", {{"closed", "2026-03-05T17:30:00.000Z"}, {"total", 2500}}),
        leg("running", "s", {{"start", "2026-03-05T17:50:00.000Z"}}),
        leg("archived", "s", {{"closed", "2026-03-05T17:10:00.000Z"}, {"total", 9999}, {"deleted", true}}),
        leg("elsewhere", "other", {{"device", "d2"}}),
        order("o5", "s", 250, 4),
    });

    std::vector<std::string> listed;
    for (const RecordPtr& o : shop.s().ordersFor("s"))
        listed.push_back(text(*o, "id"));
    EXPECT_EQ(listed, (std::vector<std::string>{"o1", "o2", "o5"})) << "cancelled listed, deleted and others not";
    EXPECT_EQ(ordersTotal(shop.s(), "s"), 1500 * 2 + 250 * 4);

    // The running leg has played 10 minutes at 6000 an hour: 1000.
    EXPECT_EQ(sessionTotal(shop.s(), "s"), 4000 + 2500 + 1000);
    shop.clock.advance(minutes(5));
    // From 17:50 to 18:05 are 15 minutes, 1500. Nothing was written in between: a running leg is
    // priced at each call.
    EXPECT_EQ(sessionTotal(shop.s(), "s"), 4000 + 2500 + 1500) << "the running leg follows the clock";
    EXPECT_EQ(sessionTotal(shop.s(), "nothing"), 0);
}

// Half an hour at 5000 is 2500, and the order adds 1200. After the finish the clock moves on by 30
// minutes and the bill must stay at 3700.
TEST(SessionTotals, FollowTheRecordsAsChangesLand) {
    Shop shop;
    const std::string session = shop.startTimed("d1", 60);
    shop.clock.advance(minutes(30));
    EXPECT_EQ(sessionTotal(shop.s(), session), 2500);
    // Writes the order straight through _mutate, so the total is tested without the rules of an
    // order operation.
    shop.ok(shop.s()._mutate("orders", "طلب",
                             [&](WorkingCopy& records) { records.put("o", order("o", session, 1200, 1)); }));
    EXPECT_EQ(sessionTotal(shop.s(), session), 3700);
    shop.ok(shop.s().finish(session));
    shop.clock.advance(minutes(30));
    EXPECT_EQ(sessionTotal(shop.s(), session), 3700) << "a closed leg keeps its price";
}

} // namespace
} // namespace korvanta
