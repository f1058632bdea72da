// The dashboard's headline figures: what runs now, how full the lounge is, and the day's value.
#include "domain/floor_figures.h"
#include "report_records.h"

namespace korvanta {
namespace {

using namespace test;

class Floor : public ::testing::Test {
protected:
    LocalZone zone{kShopZone};
};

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
    for (int i = 3; i <= 8; ++i)
        records.push_back(device("d" + std::to_string(i), "PC " + std::to_string(i), 3000));
    records.push_back(device("archived", "قديم", 3000, {{"deleted", true}}));
    Shop shop(records);
    shop.startTimed("d1", 60);
    EXPECT_EQ(floorFigures(shop.s()).occupancy, 13);

    shop.ok(shop.s().startSession({.devices = {{"d2", 2}, {"d3", 2}}, .isGroup = true, .minutes = 60}));
    const FloorFigures figures = floorFigures(shop.s());
    EXPECT_EQ(figures.devices, 8);
    EXPECT_EQ(figures.runningLegs, 3);
    EXPECT_EQ(figures.runningSessions, 2);
    EXPECT_EQ(figures.runningGroups, 1);
    EXPECT_EQ(figures.occupancy, 38); // 37.5
}

TEST_F(Floor, GamesAreEveryDevicesGamesOnceInTextOrder) {
    Shop shop({device("a", "PS5 A", 5000, {{"games", {"FIFA 25", "Tekken 8"}}}),
               device("b", "PS5 B", 5000, {{"games", {"Tekken 8", "EA FC", ""}}}),
               device("c", "PS5 C", 5000, {{"games", {"GTA V"}}, {"deleted", true}})},
              false);
    EXPECT_EQ(floorFigures(shop.s()).games, (std::vector<std::string>{"EA FC", "FIFA 25", "Tekken 8"}));
}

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

TEST_F(Floor, UpcomingBookingsAreThePendingOnes) {
    Shop shop({booking("b1", "منى", {"d1"}, at("19:00"), at("20:00")),
               booking("b2", "سلمى", {"d2"}, at("19:00"), at("20:00"), "ملغي"),
               booking("b3", "ليلى", {"d2"}, at("21:00"), at("22:00"), "وصل العميل")});
    EXPECT_EQ(floorFigures(shop.s()).upcomingBookings, 2);
}

} // namespace
} // namespace korvanta
