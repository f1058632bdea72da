// The day's figures: which legs count on a day, the cards, device use, peak hours and occupancy.
#include "domain/reports/report_texts.h"
#include "domain/reports/reports.h"
#include "report_records.h"

namespace korvanta {
namespace {

using namespace test;

// Each test gets its own fixture, so the zone is in force before the body builds a shop or asks
// for a report. Day and hour boundaries are local, and a leg's figures go to the day its "closed"
// stamp falls on.
class Reports : public ::testing::Test {
protected:
    LocalZone zone{kShopZone};
};

// 5 March local: a group of three legs, two individual sessions with the same phone once and no phone
// once, one food order. 4 March local: one leg worth 200.00.
std::vector<Json> aBusyDay() {
    // Legs join a session through their group id: g1, g2 and g3 share "g", which is why five legs
    // on 5 March make three sessions. The phone "0100" is on both "g" and "a", while "b" keeps the
    // helper's empty phone. y1 closed at 12:00 local on 4 March and so feeds only the comparison
    // with the day before.
    return {
        device("d3", "Xbox", 4000),
        session("g", "الأبطال", "2026-03-05T15:00:00.000Z", {{"isGroup", true}, {"phone", "0100"}}),
        leg("g1", "g", "d1", "2026-03-05T13:00:00.000Z", "2026-03-05T14:00:00.000Z", {{"total", 5000}}),
        leg("g2", "g", "d2", "2026-03-05T13:00:00.000Z", "2026-03-05T14:30:00.000Z", {{"total", 9000}}),
        leg("g3", "g", "d3", "2026-03-05T13:30:00.000Z", "2026-03-05T14:00:00.000Z", {{"total", 2000}}),
        session("a", "أحمد", "2026-03-05T16:00:00.000Z", {{"phone", "0100"}}),
        leg("a1", "a", "d1", "2026-03-05T15:00:00.000Z", "2026-03-05T15:45:30.000Z"), // no total: 46 min at 60.00
        session("b", "زائر", "2026-03-05T17:00:00.000Z"),
        leg("b1", "b", "d2", "2026-03-05T16:00:00.000Z", "2026-03-05T16:20:00.000Z", {{"total", 1500}}),
        order("tea", "b", "شاي", 1000, 2),
        session("y", "أمس", "2026-03-04T10:00:00.000Z"),
        leg("y1", "y", "d1", "2026-03-04T09:00:00.000Z", "2026-03-04T10:00:00.000Z", {{"total", 20000}}),
    };
}

// Stored totals are taken as they are, and a leg without one is priced from its times. a1 lasts 45
// min 30 s, which rounds up to 46 minutes, and 46 * 6000 / 60 gives 4600. The tea adds 2 * 1000.
// The sum is 24100 against 20000 the day before, a rise of 20.5 percent.
TEST_F(Reports, TheCardsOfABusyDay) {
    Shop shop(aBusyDay());
    const DayReport report = dayReport(shop.s(), kMarch5);
    ASSERT_EQ(report.legs.size(), 5u);
    const DayFigures& f = report.figures;
    EXPECT_EQ(f.value, 5000 + 9000 + 2000 + 4600 + 1500 + 2000);
    EXPECT_EQ(f.sessions, 3) << "a group of three legs is one session";
    EXPECT_EQ(f.groups, 1);
    EXPECT_EQ(f.customersWithPhone, 1) << "the same phone twice counts once; an empty phone not at all";
    // Play time uses the real seconds, not the billed minutes: a1 adds 2730 s here although it is
    // charged as 46 minutes.
    EXPECT_EQ(f.playSeconds, 3600 + 5400 + 1800 + 2730 + 1200);
    EXPECT_EQ(f.averageMinutes, 49) << "14730 s over 5 legs is 49.1 minutes";
    EXPECT_EQ(f.previousValue, 20000);
    EXPECT_EQ(hoursText(f.playSeconds), "4.1");
    EXPECT_EQ(changeText(f.value, f.previousValue), "21٪") << "20.5 rounds away from zero";
}

// Use is summed per device over the day's legs and sorted with the largest first. d2 has 6600 s
// and d1 has 6330 s, so d2 leads although d1 comes first in the store. The share is a fraction of
// the 14730 s played, about 0.448 for d2, not a percentage.
TEST_F(Reports, DevicesAreListedByUseWithTheirShareOfTheDaysPlay) {
    Shop shop(aBusyDay());
    const DayReport report = dayReport(shop.s(), kMarch5);
    ASSERT_EQ(report.devices.size(), 3u);
    const std::int64_t play = report.figures.playSeconds;
    const std::pair<const char*, std::int64_t> expected[] = {{"d2", 5400 + 1200}, {"d1", 3600 + 2730}, {"d3", 1800}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(text(*report.devices[i].device, "id"), expected[i].first);
        EXPECT_EQ(report.devices[i].seconds, expected[i].second);
        EXPECT_DOUBLE_EQ(report.devices[i].share, static_cast<double>(expected[i].second) / static_cast<double>(play));
    }
}

// Nothing closed on 7 March or on the 6th, so the average, the shares and the change would each
// divide by zero. The average and shares come out as 0 and the change as a dash.
TEST_F(Reports, ADayWithoutLegsShowsZerosAndEmptyBars) {
    Shop shop(aBusyDay());
    const DayReport report = dayReport(shop.s(), {2026, 3, 7});
    EXPECT_EQ(report.figures.sessions, 0);
    EXPECT_EQ(hoursText(report.figures.playSeconds), "0.0");
    EXPECT_EQ(report.figures.averageMinutes, 0);
    EXPECT_EQ(changeText(report.figures.value, report.figures.previousValue), "—") << "nothing the day before";
    // Devices stay in the list without any use, so the report still shows a bar for each of the
    // three.
    ASSERT_EQ(report.devices.size(), 3u);
    for (const DeviceUse& use : report.devices) {
        EXPECT_EQ(hoursText(use.seconds), "0.0");
        EXPECT_EQ(use.share, 0);
    }
    EXPECT_EQ(text(*report.devices[0].device, "id"), "d1") << "equal use keeps store order";
    EXPECT_TRUE(report.peak.hours.empty());
}

// The leg runs from 23:00 to 00:30 local. The cards give the whole 5400 s and 75.00 to 6 March,
// the day it closed, while the hourly use is split at midnight: 3600 s in hour 23 of the 5th and
// 1800 s in hour 0 of the 6th.
TEST_F(Reports, ASessionCrossingMidnightCountsOnTheDayItEndedButFillsTheHoursOfBothDays) {
    Shop shop;
    shop.clock.set(date("2026-03-05T21:00:00Z")); // 23:00 local
    const std::string id = shop.start({.devices = {{"d1", 1}}, .name = "سهرة"});
    // The clock has to pass midnight before finish is called, because the leg's closing time
    // decides which day gets its value.
    shop.clock.advance(minutes(90));
    shop.ok(shop.s().finish(id));

    const DayReport yesterday = dayReport(shop.s(), kMarch5);
    EXPECT_EQ(yesterday.figures.sessions, 0);
    EXPECT_EQ(yesterday.figures.value, 0);
    EXPECT_EQ(yesterday.peak.usage[23], 3600);

    const DayReport today = dayReport(shop.s(), kMarch6);
    EXPECT_EQ(today.figures.sessions, 1);
    EXPECT_EQ(today.figures.value, 7500) << "90 minutes at 50.00 an hour";
    EXPECT_EQ(today.figures.playSeconds, 5400);
    EXPECT_EQ(today.peak.usage[0], 1800);
    EXPECT_EQ(today.peak.total, 1800);
}

// Local midnight is 22:00Z, so "before" closes at 23:00 on the 5th and "after" at 01:00 on the
// 6th. Each day counts the session through its own leg and takes only that leg's value, so adding
// up the session counts of several days can count one session twice.
TEST_F(Reports, ASessionWithLegsClosedOnTwoDaysCountsOnBoth) {
    Shop shop({session("s", "سهرة", "2026-03-05T23:00:00.000Z"),
               leg("before", "s", "d1", "2026-03-05T20:00:00.000Z", "2026-03-05T21:00:00.000Z", {{"total", 100}}),
               leg("after", "s", "d2", "2026-03-05T20:00:00.000Z", "2026-03-05T23:00:00.000Z", {{"total", 300}})});
    EXPECT_EQ(dayReport(shop.s(), kMarch5).figures.sessions, 1);
    EXPECT_EQ(dayReport(shop.s(), kMarch5).figures.value, 100);
    EXPECT_EQ(dayReport(shop.s(), kMarch6).figures.sessions, 1);
    EXPECT_EQ(dayReport(shop.s(), kMarch6).figures.value, 300);
}

// Cards need a closed leg, but the hourly use also takes running ones, cut at the current time. Of
// the 120 minutes booked from 19:00 only the hour up to 20:00 has passed. Occupancy is 3600 / (2 *
// 86400), or 2.08 percent, shown as 2.1; the divisor is the full day even while the day is still
// running.
TEST_F(Reports, AnOpenSessionRaisesThePeakHoursAndOccupancyButNoCard) {
    Shop shop;
    shop.clock.set(date("2026-03-05T17:00:00Z")); // 19:00 local
    shop.startTimed("d1", 120);
    shop.clock.advance(minutes(60));

    const DayReport report = dayReport(shop.s(), kMarch5);
    EXPECT_TRUE(report.legs.empty());
    EXPECT_EQ(report.figures.value, 0);
    EXPECT_EQ(report.figures.playSeconds, 0);
    EXPECT_EQ(report.peak.usage[19], 3600);
    EXPECT_EQ(report.peak.usage[20], 0) << "hours after now stay empty";
    EXPECT_EQ(occupancyText(report.peak.occupancyTenths, report.peak.deviceCount), "2.1") << "3600 s of 2 full days";
}

// Play on deleted devices stays in the total, but only d1 is left in the device count. Three legs
// of a full local day against one device would give 300 percent, so the figure is held at 1000
// tenths.
TEST_F(Reports, OccupancyIsCappedAt100WhenLegsOverlapOnMoreDevicesThanRemain) {
    std::vector<Json> records = {device("d1", "PS5 ١", 5000), device("d2", "PS5 ٢", 5000, {{"deleted", true}}),
                                 device("d3", "Xbox", 5000, {{"deleted", true}}),
                                 session("s", "بطولة", "2026-03-05T22:00:00.000Z")};
    for (const char* id : {"d1", "d2", "d3"})
        records.push_back(leg(std::string("on") + id, "s", id, "2026-03-04T22:00:00.000Z", "2026-03-05T22:00:00.000Z"));
    Shop shop(records, false);
    const PeakHours peak = peakHours(shop.s(), kMarch5, shop.clock.now());
    EXPECT_EQ(peak.total, 3 * 86400);
    EXPECT_EQ(peak.deviceCount, 1u);
    EXPECT_EQ(peak.occupancyTenths, 1000);
    EXPECT_EQ(occupancyText(peak.occupancyTenths, peak.deviceCount), "100.0");
    EXPECT_EQ(occupancyText(0, 0), "0") << "no device to measure against";
}

// Only hours with use are listed, in time order: 12, 15 and 16 local. The first two tie at 3600 s
// and both are peaks; the third has 1800 s, so its fill is 1800 / 3600 = 0.5. A leg that closes
// exactly on the hour adds nothing to the next one.
TEST_F(Reports, EveryHourWithTheHighestUseIsAPeak) {
    Shop shop({session("s", "x", "2026-03-05T15:00:00.000Z"),
               leg("l1", "s", "d1", "2026-03-05T10:00:00.000Z", "2026-03-05T11:00:00.000Z"),
               leg("l2", "s", "d2", "2026-03-05T13:00:00.000Z", "2026-03-05T14:00:00.000Z"),
               leg("l3", "s", "d1", "2026-03-05T14:00:00.000Z", "2026-03-05T14:30:00.000Z")});
    const PeakHours peak = peakHours(shop.s(), kMarch5, shop.clock.now());
    ASSERT_EQ(peak.hours.size(), 3u);
    EXPECT_EQ(hourLabel(peak.hours[0].hour), "12:00");
    EXPECT_TRUE(peak.hours[0].peak);
    EXPECT_TRUE(peak.hours[1].peak);
    EXPECT_FALSE(peak.hours[2].peak);
    EXPECT_EQ(peak.hours[2].fill, 0.5);
    EXPECT_EQ(roundedMinutes(peak.hours[2].seconds), 30);
}

// Calling hourlyUsage directly lets the test choose "now" and the exact fractions of a second. The
// first leg leaves 1800.999 s inside the day, which drops to 1800. The second would last 999.1 ms
// uncut, and so 0 whole seconds; with its start cut to 08:00:00.000 it is exactly 1 s.
TEST_F(Reports, HourlyUsageCutsLegsToTheHoursOfTheDayInWholeMilliseconds) {
    const auto legOf = [](const std::string& start, const std::string& closed) {
        return std::make_shared<const Json>(leg("l", "s", "d1", start, closed));
    };
    const TimePoint now = date("2026-03-05T21:00:00Z"); // 23:00 local
    const HourlyUsage usage = hourlyUsage(
        {
            legOf("2026-03-04T21:30:00.000Z", "2026-03-04T22:30:00.999Z"),    // 23:30 the day before to 00:30
            legOf("2026-03-05T08:00:00.000900Z", "2026-03-05T08:00:01.000Z"), // 1 s once cut to milliseconds
            legOf("2026-03-05T20:30:00.000Z", ""),                            // open: up to now
            legOf("2026-03-05T22:00:00.000Z", "2026-03-05T23:00:00.000Z"),    // the next day
        },
        kMarch5, now);
    // Starting from zeros makes the comparison cover the idle hours too, so the leg of 6 March
    // must not leak into hour 0 of the 5th.
    HourlyUsage expected{};
    expected[0] = 1800;
    expected[10] = 1;
    expected[22] = 1800;
    EXPECT_EQ(usage, expected);
}

// Pairs on either side of a half fix the rounding: 201 against 200 is +0.5 percent and gives 1,
// 199 is -0.5 and gives -1. In hours, 180 s is exactly 0.05 and goes up to 0.1, while 179 s stays
// at 0.0.
TEST(ReportTexts, RoundHalvesAwayFromZero) {
    EXPECT_EQ(changeText(150, 200), "-25٪");
    EXPECT_EQ(changeText(201, 200), "1٪");
    EXPECT_EQ(changeText(199, 200), "-1٪");
    EXPECT_EQ(changeText(200, 200), "0٪");
    EXPECT_EQ(changeText(5, 0), "—");
    EXPECT_EQ(hoursText(5400), "1.5");
    EXPECT_EQ(hoursText(179), "0.0");
    EXPECT_EQ(hoursText(180), "0.1");
    EXPECT_EQ(roundedMinutes(89), 1);
    EXPECT_EQ(roundedMinutes(90), 2);
    EXPECT_EQ(hourLabel(9), "09:00");
}

TEST(PreviousDay, IsTheCalendarDateBeforeEvenAfterA23HourDay) {
    // Clocks spring forward at midnight on the last Friday of March: 27 March 2026 has 23 hours, and
    // 24 hours before midnight starting the 28th is still the 26th.
    LocalZone zone("EET-2EEST,M3.5.5/0,M10.5.4/24");
    // Midnight starting the 28th is 21:00Z on the 27th. Taking off 24 hours gives 21:00Z on the
    // 26th, still winter time and so 23:00 local on the 26th, one date too early.
    EXPECT_EQ(previousDay(LocalDate{2026, 3, 28}), (LocalDate{2026, 3, 27}));
    EXPECT_EQ(previousDay(LocalDate{2026, 3, 1}), (LocalDate{2026, 2, 28}));
    EXPECT_EQ(previousDay(LocalDate{2026, 1, 1}), (LocalDate{2025, 12, 31}));
}

} // namespace
} // namespace korvanta
