// The dashboard's headline figures: what runs now, how full the lounge is, and the day's value.
#include "domain/reports/floor_figures.h"
#include "domain/reports/reports.h"
#include "report_records.h"

#include <tuple>

namespace korvanta {
namespace {

using namespace test;

constexpr LocalDate kMarch4{2026, 3, 4};

class Floor : public ::testing::Test {
protected:
    LocalZone zone{kShopZone};
};

// The false leaves out the devices the shop otherwise starts with, so the device count, the
// divisor of the occupancy, really is zero.
TEST_F(Floor, WithoutDevicesTheLoungeIsEmptyAndNothingDividesByZero) {
    Shop shop({}, false);
    const FloorFigures figures = floorFigures(shop.s());
    EXPECT_EQ(figures.devices, 0);
    EXPECT_EQ(figures.occupancy, 0);
    EXPECT_TRUE(figures.games.empty());
}

TEST_F(Floor, RunningPlayAndGroupsAreCountedAndOccupancyRoundsHalvesUp) {
    // One of eight devices busy is 12.5 %: shown as 13.
    std::vector<Json> records;
    // Six devices join the shop's own "d1" and "d2" to make eight.
    for (int i = 3; i <= 8; ++i)
        records.push_back(device("d" + std::to_string(i), "PC " + std::to_string(i), 3000));
    // If this one were counted, one busy device of nine would be 11.1 % and the first check would
    // see 11.
    records.push_back(device("archived", "قديم", 3000, {{"deleted", true}}));
    Shop shop(records);
    shop.startTimed("d1", 60);
    EXPECT_EQ(floorFigures(shop.s()).occupancy, 13);

    // One group session on two devices adds two legs but only one session, so legs, sessions and
    // groups end at 3, 2 and 1. Occupancy goes by busy devices: 3 of 8.
    shop.ok(shop.s().startSession({.devices = {{"d2", 2}, {"d3", 2}}, .isGroup = true, .minutes = 60}));
    const FloorFigures figures = floorFigures(shop.s());
    EXPECT_EQ(figures.devices, 8);
    EXPECT_EQ(figures.runningLegs, 3);
    EXPECT_EQ(figures.runningSessions, 2);
    EXPECT_EQ(figures.runningGroups, 1);
    EXPECT_EQ(figures.occupancy, 38); // 37.5
}

// A game found on two devices is listed once, an empty entry is dropped and an archived device
// adds nothing. The shop's own devices are left out so that their games cannot enter the list.
TEST_F(Floor, GamesAreEveryDevicesGamesOnceInTextOrder) {
    Shop shop({device("a", "PS5 A", 5000, {{"games", {"FIFA 25", "Tekken 8"}}}),
               device("b", "PS5 B", 5000, {{"games", {"Tekken 8", "EA FC", ""}}}),
               device("c", "PS5 C", 5000, {{"games", {"GTA V"}}, {"deleted", true}})},
              false);
    EXPECT_EQ(floorFigures(shop.s()).games, (std::vector<std::string>{"EA FC", "FIFA 25", "Tekken 8"}));
}

// The first leg brings 6000, the two teas 2000 and the coffee 1500. The late leg began at 23:00
// local on 5 March but counts on 6 March, so play belongs to the day it ended. The archived leg's
// 100000 is large enough to show at once if it were added.
TEST_F(Floor, TheDaysValueIsTheStoredTotalsOfTheDaysLegsPlusTheFoodSoldOnTheDaysBills) {
    Shop shop({
        session("closed5", "أحمد", "2026-03-05T15:00:00.000Z"),
        leg("l1", "closed5", "d1", "2026-03-05T14:00:00.000Z", "2026-03-05T15:00:00.000Z", {{"total", 6000}}),
        // Closed at 00:30 local on 6 March: tomorrow's value.
        session("late", "ليلي", "2026-03-05T22:30:00.000Z"),
        leg("l2", "late", "d2", "2026-03-05T21:00:00.000Z", "2026-03-05T22:30:00.000Z", {{"total", 9000}}),
        order("tea", "closed5", "شاي", 1000, 2),
        // Food on a bill closed today counts even when no play ended today.
        session("foodOnly", "طلبات", "2026-03-05T16:00:00.000Z"),
        order("coffee", "foodOnly", "قهوة", 1500, 1),
        leg("archived", "closed5", "d1", "2026-03-05T12:00:00.000Z", "2026-03-05T13:00:00.000Z",
            {{"total", 100000}, {"deleted", true}}),
    });
    EXPECT_EQ(todaysValue(shop.s(), kMarch5), 6000 + 2000 + 1500);
    EXPECT_EQ(todaysValue(shop.s(), kMarch6), 9000);
}

// A customer who has arrived still counts as upcoming; only the cancelled booking drops out.
TEST_F(Floor, UpcomingBookingsAreThePendingOnes) {
    Shop shop({booking("b1", "منى", {"d1"}, at("19:00"), at("20:00")),
               booking("b2", "سلمى", {"d2"}, at("19:00"), at("20:00"), "ملغي"),
               booking("b3", "ليلى", {"d2"}, at("21:00"), at("22:00"), "وصل العميل")});
    EXPECT_EQ(floorFigures(shop.s()).upcomingBookings, 2);
}

// The day's lists come from indexes kept current by every commit: finishing, undoing a finish,
// correcting a time onto another day and archiving each move them, and a restart that builds the
// indexes anew reads the same lists.
TEST_F(Floor, TheDaysListsFollowEveryCommitAndAgreeWithARestart) {
    Shop shop;
    shop.ok(shop.s().saveProduct({.category = "مشروبات", .id = "tea", .name = "شاي", .price = 1000}));
    const std::string session = shop.startTimed("d1", 60);
    shop.ok(shop.s().addOrder(session, "tea", 2, ""));
    // The lists are compared by id, since a reopened store builds new record objects and the
    // pointers would differ.
    const auto ids = [](const std::vector<RecordPtr>& records) {
        std::vector<std::string> list;
        for (const RecordPtr& record : records)
            list.push_back(text(*record, "id"));
        return list;
    };
    // Asks for the store on each call instead of keeping a reference, so the same lambda can read
    // the store before and after the restart.
    const auto lists = [&] {
        return std::make_tuple(ids(dayLegs(shop.s(), kMarch5)), ids(shop.s().soldOrders(kMarch5)),
                               ids(shop.s().openSessions()), ids(dayLegs(shop.s(), kMarch4)));
    };
    EXPECT_EQ(ids(shop.s().openSessions()), std::vector<std::string>{session});

    shop.clock.advance(minutes(30));
    shop.ok(shop.s().finish(session));
    // The id is kept because the leg is later looked for under another day.
    const std::string legId = text(*shop.s().legsOf(session).front(), "id");
    EXPECT_EQ(ids(dayLegs(shop.s(), kMarch5)), std::vector<std::string>{legId});
    EXPECT_EQ(shop.s().soldOrders(kMarch5).size(), std::size_t{1});
    EXPECT_TRUE(shop.s().openSessions().empty());

    // Undoing takes both the leg and the order off the day and makes the session open again, so
    // all three lists have to move in one commit.
    shop.ok(shop.s().undoFinish(session));
    EXPECT_TRUE(dayLegs(shop.s(), kMarch5).empty());
    EXPECT_TRUE(shop.s().soldOrders(kMarch5).empty());
    EXPECT_EQ(ids(shop.s().openSessions()), std::vector<std::string>{session});

    // Finished again, because only a leg of a finished session can be corrected.
    shop.ok(shop.s().finish(session));
    // Corrected to have been played on the evening before, 23:00 local on 4 March.
    shop.ok(shop.s().correctHistory(legId, date("2026-03-04T20:00:00Z"), date("2026-03-04T21:00:00Z"), 5000,
                                    "سجل في اليوم الخطأ"));
    EXPECT_TRUE(dayLegs(shop.s(), kMarch5).empty());
    EXPECT_EQ(ids(dayLegs(shop.s(), kMarch4)), std::vector<std::string>{legId});
    // At this point the leg is on 4 March, while its session still closed on 5 March, so the
    // snapshot covers two days. An index rebuilt from the wrong timestamp would give different
    // lists.
    const auto beforeRestart = lists();
    shop.reopen();
    EXPECT_EQ(lists(), beforeRestart);

    // Archiving history needs its own permission, which the owner holds.
    shop.logIn("owner");
    shop.ok(shop.s().archiveHistory(session, "جلسة تجريبية"));
    // The leg and the order are listed under different days, and one archive has to remove both.
    EXPECT_TRUE(dayLegs(shop.s(), kMarch4).empty());
    EXPECT_TRUE(shop.s().soldOrders(kMarch5).empty());
}

} // namespace
} // namespace korvanta
