// The floor board: the waiting queue, the controllers and hour credit, with the lists the board shows.
#include "domain/front_desk/floor_board.h"
#include "front_desk_fixture.h"

namespace korvanta {
namespace {

using test::customer;
using test::idsOf;
using test::lastActivity;
using test::minutes;
using test::Shop;
using test::succeeded;

// One message covers both a blank name and a player count out of range, so the refusal tests tell
// these cases apart by their rule text.
constexpr const char* kBadEntry = "أدخل الاسم وعدد اللاعبين";
constexpr const char* kBadQueueChange = "طلب الانتظار غير صالح";
constexpr const char* kBadController = "أدخل اسم الكنترولر وحالته";
constexpr const char* kBadCredit = "العميل أو عدد الساعات غير صالح";

// Adds an arrival and returns its id. New entries go to the end of the store's list, so the id
// must be read before anything else is queued.
std::string arrive(Shop& shop, const std::string& name) {
    shop.ok(shop.s().addQueue({.deviceType = "PS5", .name = name, .players = 2}));
    return text(*shop.s().all("queue").back(), "id");
}

TEST(Queue, AnArrivalIsWrittenWaitingInItsKeyOrder) {
    Shop shop;
    // 32 players is the largest party accepted; 33 is refused further down. Name and phone are
    // stored trimmed, while the log line below keeps the spaces around the name.
    shop.ok(shop.s().addQueue({.deviceType = "PC", .name = " عمر ", .phone = " 0111 ", .players = 32}));
    const Json& entry = *shop.s().all("queue").back();
    EXPECT_EQ(entry, (Json{{"id", entry.at("id")},
                           {"kind", "queue"},
                           {"name", "عمر"},
                           {"phone", "0111"},
                           {"players", 32},
                           {"deviceType", "PC"},
                           {"status", "منتظر"},
                           {"created", "2026-03-05T18:00:00.000Z"},
                           {"createdBy", "سارة"}}));
    EXPECT_EQ(lastActivity(shop.s()), "إضافة  عمر  إلى قائمة الانتظار");
}

TEST(Queue, TheBoardKeepsTheOrderOfArrival) {
    Shop shop;
    const std::string first = arrive(shop, "عمر");
    // Moving the clock gives the arrivals different creation times, 18:00, 18:03 and 18:04, and
    // the board sorts by these.
    shop.clock.advance(minutes(3));
    const std::string second = arrive(shop, "ليلى");
    shop.clock.advance(minutes(1));
    const std::string third = arrive(shop, "زياد");
    EXPECT_EQ(idsOf(waitingList(shop.s())), (std::vector<std::string>{first, second, third}));

    // A status change writes "updated" and leaves "created" alone. The first entry is updated at
    // 18:04 but still sorts by 18:00, so it stays ahead of the other two.
    shop.ok(shop.s().queueStatus(first, "تم النداء"));
    shop.ok(shop.s().queueStatus(first, "منتظر"));
    EXPECT_EQ(idsOf(waitingList(shop.s())).front(), first) << "called and back keeps its place";
    EXPECT_EQ(shop.record(first).at("updated"), "2026-03-05T18:04:00.000Z");
    EXPECT_EQ(lastActivity(shop.s()), "تحديث انتظار عمر إلى منتظر");

    // Leaving and starting to play both take an entry off the board, which leaves the second
    // arrival alone on it.
    shop.ok(shop.s().queueStatus(first, "غادر"));
    shop.ok(shop.s().queueStatus(third, "بدأ اللعب"));
    EXPECT_EQ(idsOf(waitingList(shop.s())), std::vector<std::string>{second});
    EXPECT_EQ(shop.s().all("queue").size(), 3u) << "entries leave the board, never the store";
}

TEST(Queue, TheBoardOrdersByArrivalNotByStoreOrder) {
    // Builds an entry directly, since addQueue stamps the current time and could not store
    // arrivals out of order.
    const auto waiting = [](const std::string& id, const std::string& created, const std::string& status) {
        return Json{{"id", id}, {"kind", "queue"}, {"name", id}, {"status", status}, {"created", created}};
    };
    // This entry has the earliest time and a waiting status, so it would lead the board if
    // archived entries were not skipped.
    Json archived = waiting("q0", "2026-03-05T17:00:00.000Z", "منتظر");
    archived["deleted"] = true;
    // The store holds q1 (17:50) before q2 (17:40), and the board must turn them round. A called
    // guest is still listed, whereas q3 has left and is not, though it came before both.
    Shop shop({archived, waiting("q1", "2026-03-05T17:50:00.000Z", "تم النداء"),
               waiting("q2", "2026-03-05T17:40:00.000Z", "منتظر"), waiting("q3", "2026-03-05T17:30:00.000Z", "غادر")});
    EXPECT_EQ(idsOf(waitingList(shop.s())), (std::vector<std::string>{"q2", "q1"}));
}

TEST(Queue, RefusesWithTheReasonAndWritesNothing) {
    Shop shop({customer("c1", "0100", 0)});
    const std::string entry = arrive(shop, "عمر");
    using Request = QueueRequest;
    // The cases call two different store methods, so each carries its operation as a function. The
    // status "ملغي" is one that a booking accepts but a queue entry does not.
    const struct {
        const char* rule;
        std::function<Completion(ShopStore&)> operation;
        std::string refusal;
    } cases[] = {
        {"a blank name", [](ShopStore& s) { return s.addQueue(Request{.name = " ", .players = 1}); }, kBadEntry},
        {"no players", [](ShopStore& s) { return s.addQueue(Request{.name = "عمر", .players = 0}); }, kBadEntry},
        {"33 players", [](ShopStore& s) { return s.addQueue(Request{.name = "عمر", .players = 33}); }, kBadEntry},
        {"an unknown status", [&](ShopStore& s) { return s.queueStatus(entry, "ملغي"); }, kBadQueueChange},
        {"no such entry", [](ShopStore& s) { return s.queueStatus("nope", "غادر"); }, kBadQueueChange},
        {"a record that is no entry", [](ShopStore& s) { return s.queueStatus("c1", "غادر"); }, kBadQueueChange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return c.operation(shop.s()); }, c.refusal);
    }
}

TEST(Controllers, AreWrittenWholeAndListedInTextOrderOfTheirNames) {
    Shop shop;
    // The arguments are id, name, notes and status. An empty id adds a controller, and both name
    // and notes are trimmed before they are stored.
    shop.ok(shop.s().saveController(std::nullopt, " 2 ", " يد زرقاء ", "شحن"));
    const std::string two = text(*shop.s().all("controller").back(), "id");
    EXPECT_EQ(shop.record(two),
              (Json{{"id", two}, {"kind", "controller"}, {"name", "2"}, {"status", "شحن"}, {"notes", "يد زرقاء"}}));
    EXPECT_EQ(lastActivity(shop.s()), "حفظ الكنترولر  2 ");
    shop.ok(shop.s().saveController(std::nullopt, "10", "", "متاحة"));
    EXPECT_TRUE(succeeded(shop.s().saveController(std::nullopt, "10", "", "عطل"))) << "names need not be unique";
    // Names compare as text, not as numbers: "10" comes before "2" because "1" sorts before "2".
    // The two controllers named "10" can be told apart by status, which shows that ties keep the
    // order in which they were added.
    const std::vector<RecordPtr> listed = controllersByName(shop.s());
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0]->at("status"), "متاحة") << "10 before 2, equal names in store order";
    EXPECT_EQ(listed[1]->at("status"), "عطل");
    EXPECT_EQ(text(*listed[2], "id"), two);

    // The count is taken before the save, because a save with identical values must still add one
    // activity.
    const std::size_t activities = shop.s().all("activity").size();
    shop.ok(shop.s().saveController(two, "2", "يد زرقاء", "شحن"));
    EXPECT_EQ(shop.s().all("activity").size(), activities + 1) << "saving it unchanged is still a change";
    // An edit writes all the fields it is given, so empty notes erase the stored ones instead of
    // leaving them as they were.
    shop.ok(shop.s().saveController(two, "2", "", "مستخدمة"));
    EXPECT_EQ(shop.record(two),
              (Json{{"id", two}, {"kind", "controller"}, {"name", "2"}, {"status", "مستخدمة"}, {"notes", ""}}));
}

TEST(Controllers, RefuseWithTheReasonAndWriteNothing) {
    Shop shop({customer("c1", "0100", 0)});
    // An empty id asks for a new controller. The last case has a valid name and status, so it is
    // refused because "c1" belongs to a customer.
    const struct {
        const char* rule;
        std::optional<std::string> id;
        std::string name;
        std::string status;
    } cases[] = {
        {"a blank name", std::nullopt, "  ", "متاحة"},
        {"an unknown status", std::nullopt, "1", "ضائعة"},
        {"an id of another kind of record", "c1", "1", "متاحة"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().saveController(c.id, c.name, "", c.status); }, kBadController);
    }
}

TEST(Credit, AddsMinutesToTheCustomersBalance) {
    // c1 starts with 30 minutes. c2 is written out by hand so that it has no creditMinutes key at
    // all.
    Shop shop({customer("c1", "0100", 30), {{"id", "c2"}, {"kind", "customer"}, {"name", "ليلى"}}});
    shop.ok(shop.s().addCustomerCredit("c2", 90));
    EXPECT_EQ(shop.record("c2").at("creditMinutes"), 90) << "an absent balance counts as 0";
    EXPECT_EQ(lastActivity(shop.s()), "إضافة 90 دقيقة رصيد للعميل ليلى");
    // 100,000 is the most that one call may add. The limit applies to the amount added and not to
    // the balance, which ends at 30 + 100,000 = 100,030.
    shop.ok(shop.s().addCustomerCredit("c1", 100'000));
    EXPECT_EQ(shop.record("c1").at("creditMinutes"), 100'030);
}

TEST(Credit, RefusesWithTheReasonAndWritesNothing) {
    Shop shop({customer("c1", "0100", 30)});
    // 100,001 is the first amount over the limit, and zero is refused along with negative amounts,
    // so credit cannot be reduced through this call. "d1" exists but is a device.
    const struct {
        const char* rule;
        std::string id;
        std::int64_t minutes;
    } cases[] = {
        {"no minutes", "c1", 0},
        {"negative minutes", "c1", -60},
        {"more than 100,000 minutes", "c1", 100'001},
        {"no such customer", "nope", 60},
        {"a record that is no customer", "d1", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().addCustomerCredit(c.id, c.minutes); }, kBadCredit);
    }
}

TEST(Credit, TheBoardListsCustomersWithABalanceInStoreOrder) {
    // c4 has 60 minutes, so it is missing from the list because it is deleted and not for lack of
    // credit.
    Json deleted = customer("c4", "0104", 60);
    deleted["deleted"] = true;
    // c1 has a balance of 0 and is skipped, while a single minute is enough to list c3.
    Shop shop({customer("c1", "0101", 0), customer("c2", "0102", 150), customer("c3", "0103", 1), deleted});
    EXPECT_EQ(idsOf(customersWithCredit(shop.s())), (std::vector<std::string>{"c2", "c3"}));
}

} // namespace
} // namespace korvanta
