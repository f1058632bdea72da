// Each front-desk operation is guarded by its own permission key: a staff member who holds every key
// but that one is refused, and holding that one alone is enough (a rate change also needs "devices").
#include "domain/front_desk/permissions.h"
#include "front_desk_fixture.h"

namespace korvanta {
namespace {

using test::at;
using test::booking;
using test::Shop;
using test::staff;

// The list comes from permissionTable() itself, so a key added to that table is at once held by
// the "without" user as well. That user then lacks exactly one key, and a refusal can be blamed on
// that key alone. A key missing from the table would leave the list complete.
std::vector<std::string> keysExcept(std::string_view left) {
    std::vector<std::string> keys;
    for (const Permission& permission : permissionTable())
        if (permission.key != left)
            keys.emplace_back(permission.key);
    return keys;
}

TEST(FrontDeskPermissions, EachOperationNeedsItsOwnKey) {
    // The records the operations act on: order "o1" belongs to session "s1" and points at product
    // "p1", and "q1" is a queue entry that can still leave. With targets in place, an operation is
    // not turned away for naming something that does not exist.
    const Json product = {{"id", "p1"},    {"kind", "product"}, {"name", "شاي"}, {"category", "مشروبات"},
                          {"price", 1000}, {"available", true}};
    const Json order = {{"id", "o1"},    {"kind", "order"},   {"group", "s1"}, {"product", "p1"},
                        {"name", "شاي"}, {"unitPrice", 1000}, {"quantity", 1}, {"cancelled", false}};
    const Json queued = {{"id", "q1"}, {"kind", "queue"}, {"name", "عمر"}, {"status", "منتظر"}};
    const Json session = {{"id", "s1"}, {"kind", "session"}, {"name", "منى"}};
    const struct {
        const char* key;
        std::function<Completion(ShopStore&)> operation;
        // Keys the "with" user needs besides the one under test. The "without" user holds these
        // too, so the price row gets past "devices" and meets the price rule's own sentence.
        std::vector<std::string> alongside = {};
        std::string refusal = std::string(kNoPermission);
    } cases[] = {
        {"devices", [](ShopStore& s) { return s.saveDevice({.name = "PC", .rate = 100}); }},
        {"devices", [](ShopStore& s) { return s.deleteDevice("d2"); }},
        {"prices",
         [](ShopStore& s) { return s.saveDevice({.id = "d1", .name = "PS5 ١", .rate = 1}); },
         {"devices"},
         "تعديل السعر يحتاج صلاحية الأسعار"},
        {"book",
         [](ShopStore& s) {
             // Half an hour from 19:00 ends at 19:30, before booking "bk" takes the same device at
             // 20:00, so no overlap gets in the way.
             return s.book({.devices = {"d1"}, .minutes = 30, .name = "منى", .start = at("19:00:00")});
         }},
        {"book", [](ShopStore& s) { return s.rescheduleBooking("bk", at("19:00:00"), 30); }},
        {"book", [](ShopStore& s) { return s.bookingStatus("bk", "مؤكد"); }},
        {"cancel", [](ShopStore& s) { return s.bookingStatus("bk", "ملغي"); }},
        {"queue", [](ShopStore& s) { return s.addQueue({.name = "عمر"}); }},
        {"queue", [](ShopStore& s) { return s.queueStatus("q1", "غادر"); }},
        {"controllers", [](ShopStore& s) { return s.saveController(std::nullopt, "1", "", "متاحة"); }},
        {"credits", [](ShopStore& s) { return s.addCustomerCredit("c1", 60); }},
        {"products",
         [](ShopStore& s) { return s.saveProduct({.category = "مشروبات", .name = "قهوة", .price = 2000}); }},
        {"products", [](ShopStore& s) { return s.archiveProduct("p1"); }},
        {"orders", [](ShopStore& s) { return s.addOrder("s1", "p1", 1, ""); }},
        {"cancelOrder", [](ShopStore& s) { return s.cancelOrder("o1", "طلب بالخطأ"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<std::string> granted = c.alongside;
        granted.emplace_back(c.key);
        // Each row gets a new shop because the second half of the row really writes: archiving
        // "p1" in a shared shop would spoil the later order for it. Within a row the refusal runs
        // first, on untouched records, and the same call then succeeds under the other user.
        Shop shop({staff("without", keysExcept(c.key)), staff("with", granted),
                   booking("bk", "منى", {"d1"}, at("20:00:00"), at("21:00:00")), test::customer("c1", "0100", 0),
                   product, order, queued, session});
        shop.logIn("without");
        shop.refused([&] { return c.operation(shop.s()); }, c.refusal);
        shop.logIn("with");
        shop.ok(c.operation(shop.s()));
    }
}

} // namespace
} // namespace korvanta
