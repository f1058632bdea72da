// Orders on a running session's bill: taking one with copies of the product, and cancelling it.
#include "domain/billing/session_totals.h"
#include "front_desk_fixture.h"

namespace korvanta {
namespace {

using test::lastActivity;
using test::minutes;
using test::Shop;
using test::succeeded;

// Shared by a reason that is too short, an order already cancelled and an id that is no order. A
// closed bill has its own message.
constexpr const char* kBadCancel = "الطلب غير صالح أو سبب الإلغاء غير واضح";

// Builds a product that is available and has no image; the extra keys adapt it to a case.
Json product(const std::string& id, const std::string& name, std::int64_t price, Json extra = Json::object()) {
    Json record = {{"id", id},       {"kind", "product"}, {"name", name},     {"category", "مشروبات"},
                   {"price", price}, {"image", nullptr},  {"available", true}};
    // Merging comes last so that an extra key can replace a default, as {"available", false} does,
    // or add one such as "deleted".
    record.update(extra);
    return record;
}

// A shop with tea on the menu and a session of منى running on d1.
class Counter : public Shop {
public:
    // The tea has to be among the records before the base class builds the store, so it is added
    // inside the base initialiser. The session can be started in the body only, once the store
    // exists.
    explicit Counter(std::vector<Json> records = {})
        : Shop([&] {
              records.push_back(product("tea", "شاي", 1500));
              return records;
          }()) {
        session = start({.devices = {{"d1", 1}}, .minutes = 60, .name = "منى"});
    }

    // Orders tea and returns the id of the session's last order, which is the one just added. Use
    // addOrder directly where a refusal is expected, since this helper requires success.
    std::string order(std::int64_t quantity = 1, const std::string& notes = "") {
        ok(store->addOrder(session, "tea", quantity, notes));
        return text(*store->ordersFor(session).back(), "id");
    }

    std::string session;
};

TEST(AddOrder, CopiesTheProductIntoAnOrderWrittenInItsKeyOrder) {
    Counter shop;
    // Five minutes pass so that the order's time, 18:05, differs from the session's start at
    // 18:00.
    shop.clock.advance(minutes(5));
    const std::string id = shop.order(2, "  بدون سكر ");
    EXPECT_EQ(shop.record(id), (Json{{"id", id},
                                     {"kind", "order"},
                                     {"group", shop.session},
                                     {"product", "tea"},
                                     {"name", "شاي"},
                                     {"category", "مشروبات"},
                                     {"unitPrice", 1500},
                                     {"quantity", 2},
                                     {"notes", "بدون سكر"},
                                     {"at", "2026-03-05T18:05:00.000Z"},
                                     {"actor", "سارة"},
                                     {"cancelled", false}}));
    EXPECT_EQ(lastActivity(shop.s()), "إضافة 2 × شاي إلى منى");
    // The total is unit price times quantity, here 1500 × 2 = 3000.
    EXPECT_EQ(ordersTotal(shop.s(), shop.session), 3000);
}

TEST(AddOrder, LaterEditsOfTheProductLeaveEarlierOrdersAsTheyWere) {
    Counter shop;
    const std::string first = shop.order();
    // The edit changes name, category and price together. The first order keeps its own copies of
    // them, so past bills do not move when the menu does.
    shop.ok(shop.s().saveProduct({.category = "أخرى", .id = "tea", .name = "شاي كبير", .price = 2000}));
    const std::string second = shop.order();
    EXPECT_EQ(shop.record(first).at("unitPrice"), 1500);
    EXPECT_EQ(shop.record(first).at("name"), "شاي");
    EXPECT_EQ(shop.record(second).at("unitPrice"), 2000);
    EXPECT_EQ(shop.record(second).at("category"), "أخرى");
    // One tea at the old price and one at the new: 1500 + 2000 = 3500.
    EXPECT_EQ(ordersTotal(shop.s(), shop.session), 3500);
}

TEST(AddOrder, RefusesWithTheReasonAndWritesNothing) {
    // Three records that exist but must not be used: an archived product, an unavailable one and a
    // session that is already closed.
    Counter shop({product("gone", "كيك", 2000, {{"deleted", true}}),
                  product("out", "عصير", 2500, {{"available", false}}),
                  {{"id", "closed"}, {"kind", "session"}, {"name", "x"}, {"closed", "2026-03-05T17:00:00.000Z"}}});
    shop.order(999, std::string(300, 'n')); // the largest quantity and the longest notes
    // An Arabic letter takes more than one byte in UTF-8 and does not fit in a char, so the text
    // is built by appending strings and not with the count constructor used above.
    const std::string arabicNotes = [] {
        std::string notes;
        for (int i = 0; i < 301; ++i)
            notes += "ن";
        return notes;
    }();
    // Apart from the value its rule names, each case passes valid arguments. Ids of the wrong kind
    // are covered both ways: "tea" is given as a session and "d1", a device, as a product.
    const struct {
        const char* rule;
        std::string session;
        std::string product;
        std::int64_t quantity;
        std::string notes;
        std::string refusal;
    } cases[] = {
        {"a closed session", "closed", "tea", 1, "", "الطلبات تضاف لجلسة نشطة فقط"},
        {"an id that is no session", "tea", "tea", 1, "", "الطلبات تضاف لجلسة نشطة فقط"},
        {"no such session", "nope", "tea", 1, "", "الطلبات تضاف لجلسة نشطة فقط"},
        {"an archived product", shop.session, "gone", 1, "", "الصنف غير متاح"},
        {"an unavailable product", shop.session, "out", 1, "", "الصنف غير متاح"},
        {"no such product", shop.session, "nope", 1, "", "الصنف غير متاح"},
        {"an id that is no product", shop.session, "d1", 1, "", "الصنف غير متاح"},
        {"quantity 0", shop.session, "tea", 0, "", "الكمية أو الملاحظات غير صحيحة"},
        {"quantity 1000", shop.session, "tea", 1000, "", "الكمية أو الملاحظات غير صحيحة"},
        {"301 characters of notes", shop.session, "tea", 1, arabicNotes, "الكمية أو الملاحظات غير صحيحة"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().addOrder(c.session, c.product, c.quantity, c.notes); }, c.refusal);
    }
}

TEST(CancelOrder, RecordsTheTrimmedReasonWhoAndWhen) {
    Counter shop;
    const std::string kept = shop.order();
    // Three teas add 4500 to the bill beside the 1500 of the kept order. Cancelling them brings
    // the total from 6000 back to 1500, so cancelled orders stay in the store but are not charged.
    const std::string id = shop.order(3);
    shop.clock.advance(minutes(2));
    shop.ok(shop.s().cancelOrder(id, " طلب خطأ "));
    const Json& cancelled = shop.record(id);
    EXPECT_EQ(cancelled.at("cancelled"), true);
    EXPECT_EQ(cancelled.at("cancelReason"), "طلب خطأ");
    EXPECT_EQ(cancelled.at("cancelledBy"), "سارة");
    EXPECT_EQ(cancelled.at("cancelledAt"), "2026-03-05T18:02:00.000Z");
    EXPECT_EQ(cancelled.at("unitPrice"), 1500) << "nothing else changes";
    // The record holds the trimmed reason, while the log repeats it with the spaces as typed.
    EXPECT_EQ(lastActivity(shop.s()), "إلغاء الطلب شاي:  طلب خطأ ");
    EXPECT_EQ(ordersTotal(shop.s(), shop.session), 1500);
    EXPECT_TRUE(succeeded(shop.s().cancelOrder(kept, "مكرر"))) << "four letters are enough";
}

TEST(CancelOrder, RefusesWithTheReasonAndWritesNothing) {
    Counter shop;
    const std::string open = shop.order();
    const std::string done = shop.order();
    // This order must be cancelled before the session is finished, because a closed bill allows no
    // cancelling.
    shop.ok(shop.s().cancelOrder(done, "طلب خطأ"));
    // Taken while the session still runs, since orders are refused once it is closed.
    const std::string billed = shop.order();
    shop.ok(shop.s().finish(shop.session));
    // All these orders are on a closed bill by now, yet the first and third cases get the general
    // message, so the reason and the order's state are checked before the bill. The reason is
    // measured after trimming: " سبب " has five characters but counts as three. The last case
    // passes those checks and is stopped by the closed bill.
    const struct {
        const char* rule;
        std::string id;
        std::string reason;
        std::string refusal;
    } cases[] = {
        {"a reason of three letters", open, " سبب ", kBadCancel},
        {"a reason of blanks", open, "      ", kBadCancel},
        {"an order already cancelled", done, "مرة أخرى", kBadCancel},
        {"no such order", "nope", "مرة أخرى", kBadCancel},
        {"a record that is no order", "tea", "مرة أخرى", kBadCancel},
        {"after the bill is closed", billed, "مرة أخرى", "لا يمكن إلغاء طلب بعد إغلاق الفاتورة"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().cancelOrder(c.id, c.reason); }, c.refusal);
    }
}

} // namespace
} // namespace korvanta
