// Starting play: individual and group sessions, adding a device to a group, converting a booking.
#include "domain/billing/device_state.h"
#include "shop_fixture.h"

#include <limits>

namespace korvanta {
namespace {

using test::at;
using test::booking;
using test::device;
using test::lastActivity;
using test::minutes;
using test::Shop;

// The records are compared whole, so a missing key or an extra one fails the test as much as a
// wrong value does. The spaces around the name and phone must be gone from the session.
TEST(StartSession, AnIndividualSessionGetsOneTimedLeg) {
    Shop shop;
    const std::string id = shop.start({.devices = {{"d1", 1}}, .minutes = 60, .name = " أحمد ", .phone = " 0100 "});

    const Json& session = shop.record(id);
    EXPECT_EQ(session, (Json{{"id", id},
                             {"kind", "session"},
                             {"name", "أحمد"},
                             {"phone", "0100"},
                             {"isGroup", false},
                             {"start", "2026-03-05T18:00:00.000Z"},
                             {"startedBy", "سارة"},
                             {"booking", nullptr}}));
    const Json leg = shop.running("d1");
    // The leg's id is generated, so the expected value borrows it from the leg itself; all other
    // values are fixed. The end is the start plus the 60 minutes asked for.
    EXPECT_EQ(leg, (Json{{"id", leg.at("id")},
                         {"kind", "leg"},
                         {"device", "d1"},
                         {"deviceName", "PS5 ١"},
                         {"group", id},
                         {"players", 1},
                         {"start", "2026-03-05T18:00:00.000Z"},
                         {"end", "2026-03-05T19:00:00.000Z"},
                         {"rate", 5000},
                         {"rounding", 1},
                         {"startedBy", "سارة"},
                         {"moves", Json::array()}}));
    EXPECT_EQ(lastActivity(shop.s()), "بدء جلسة  أحمد ") << "the name as entered";
}

TEST(StartSession, UnnamedSessionsAreAVisitorOrAGroupWithoutAName) {
    Shop shop;
    const std::string visitor = shop.start({.devices = {{"d1", 1}}, .name = "  "});
    EXPECT_EQ(text(shop.record(visitor), "name"), "زائر");
    const std::string group = shop.start({.devices = {{"d2", 1}}, .isGroup = true});
    EXPECT_EQ(text(shop.record(group), "name"), "مجموعة بدون اسم");
    EXPECT_EQ(lastActivity(shop.s()), "بدء جلسة زائر");
}

// The rate is settled per device when the leg starts. In a group the device's groupRate wins over
// its multiplayerRate, 3500 over 7000 on d1; d2 has no groupRate and falls back to its
// multiplayerRate, 8000, not to its plain 6000.
TEST(StartSession, AGroupOfTwoDevicesIsOneSessionWithTwoOpenLegsAtTheGroupRate) {
    Shop shop({device("d1", "PS5 ١", 5000, {{"groupRate", 3500}, {"multiplayerRate", 7000}}),
               device("d2", "PS5 ٢", 6000, {{"multiplayerRate", 8000}})});
    const std::string id = shop.start({.devices = {{"d1", 2}, {"d2", 3}}, .isGroup = true, .name = "الأبطال"});

    EXPECT_EQ(shop.s().legsOf(id).size(), 2u);
    const Json first = shop.running("d1"), second = shop.running("d2");
    EXPECT_EQ(text(second, "group"), id);
    // No minutes were asked for, so both legs are open play and carry a null end.
    EXPECT_TRUE(first.at("end").is_null());
    EXPECT_TRUE(second.at("end").is_null());
    EXPECT_EQ(first.at("rate"), 3500) << "group rate";
    EXPECT_EQ(second.at("rate"), 8000) << "no group rate: the multiplayer rate";
    EXPECT_EQ(second.at("players"), 3);
    EXPECT_EQ(shop.record(id).at("isGroup"), true);
}

// With billing set to player, the hourly rate is multiplied by the players: three players take the
// multiplayerRate of 6000, and 6000 × 3 = 18000. Rate and rounding are both written on the leg
// itself.
TEST(StartSession, CopiesPerPlayerBillingAndTheBlockFromTheSettings) {
    Shop shop({{{"id", "settings"}, {"kind", "settings"}, {"billing", "player"}, {"rounding", 15}},
               device("d1", "PS5 ١", 4000, {{"multiplayerRate", 6000}})});
    shop.start({.devices = {{"d1", 3}}, .minutes = 30});
    EXPECT_EQ(shop.running("d1").at("rate"), 18000);
    EXPECT_EQ(shop.running("d1").at("rounding"), 15);
}

// Entries for the same device are merged before the devices are counted. Otherwise this request
// would be refused as two devices without a group, or would put two legs on d1.
TEST(StartSession, ADeviceGivenTwiceMakesOneLegWithTheLaterPlayers) {
    Shop shop;
    shop.start({.devices = {{"d1", 1}, {"d1", 3}}, .minutes = 30});
    EXPECT_EQ(shop.s().active().size(), 1u);
    EXPECT_EQ(shop.running("d1").at("players"), 3);
}

// A request with a groupId adds a leg to the session that is already there. The name sent along
// must not rename it, and the 45 minutes belong to the new leg alone.
TEST(StartSession, AddingADeviceToAnOpenGroupLeavesTheSessionAsItWas) {
    Shop shop({device("d2", "PS5 ٢", 6000, {{"groupRate", 4500}})});
    const std::string id = shop.start({.devices = {{"d1", 2}}, .isGroup = true, .minutes = 60, .name = "فريق"});
    // A copy of the whole session record, so that any key changed by the addition shows up in the
    // comparison.
    const Json before = shop.record(id);
    shop.clock.advance(minutes(10));

    shop.ok(shop.s().startSession({.devices = {{"d2", 1}}, .groupId = id, .minutes = 45, .name = "تجاهل"}));
    EXPECT_EQ(shop.record(id), before);
    const Json added = shop.running("d2");
    EXPECT_EQ(text(added, "group"), id);
    EXPECT_EQ(added.at("rate"), 4500) << "a device added to a group takes the group rate";
    // The new leg starts when it is added, at 18:10, and 45 minutes later is 18:55. The group's
    // first leg started at 18:00.
    EXPECT_EQ(added.at("end"), "2026-03-05T18:55:00.000Z");
    EXPECT_EQ(lastActivity(shop.s()), "إضافة جهاز للمجموعة");
}

// The session runs from 18:00 to 19:30 and the booking holds the same device from 18:30. The start
// succeeds only because the booking being converted is left out of the conflict check.
TEST(StartSession, ConvertingABookingIgnoresItAndMarksItStarted) {
    Shop shop({booking("bk", "منى", {"d1"}, at("18:30:00"), at("20:00:00"))});
    const std::string id = shop.start({.bookingId = "bk", .devices = {{"d1", 1}}, .minutes = 90, .name = "منى"});
    EXPECT_EQ(shop.record(id).at("booking"), "bk");
    EXPECT_EQ(shop.record("bk").at("status"), "بدأ اللعب");
    EXPECT_TRUE(upcoming(shop.s()).empty()) << "a started booking is no longer pending";
}

// The rows share one shop. That works because a refusal must leave the records and the sync state
// untouched, which refused() checks for each row, so no row can influence the next.
TEST(StartSession, RefusesWithTheReasonAndWritesNothing) {
    // This record has isGroup set and a closed stamp, while the record "single" below is open but
    // no group. Each fails one of the two conditions for taking another device.
    Json closedGroup = {
        {"id", "closedGroup"}, {"kind", "session"}, {"isGroup", true}, {"closed", "2026-03-05T17:00:00Z"}};
    Shop shop({
        device("d3", "PS4", 4000),
        device("d4", "Xbox", 4000, {{"maintenance", true}}),
        closedGroup,
        {{"id", "single"}, {"kind", "session"}, {"isGroup", false}},
        booking("gone", "x", {"d1"}, at("19:00:00"), at("20:00:00"), "ملغي"),
        booking("soon", "هدى", {"d2"}, at("18:30:00"), at("20:00:00")),
    });
    // Keeps d3 busy until 19:00, for the two rows that ask for it. In the group row d1 is free,
    // and still no leg may be written for it.
    shop.startTimed("d3", 60);
    using Start = SessionStart;
    // The two longest lengths fail in different ways. 5,000,000,000 minutes are about 9,500 years,
    // which leads past the year 9999. The largest 64-bit count does not even fit once turned into
    // microseconds, so a check made after that sum would see a wrapped and possibly
    // harmless-looking end.
    const struct {
        const char* rule;
        Start request;
        std::string refusal;
    } cases[] = {
        {"no device", {.minutes = 60}, "اختر جهازًا واحدًا على الأقل"},
        {"two devices need a group", {.devices = {{"d1", 1}, {"d2", 1}}}, "استخدم جلسة مجموعة لأكثر من جهاز"},
        {"a closed group", {.devices = {{"d1", 1}}, .groupId = "closedGroup"}, "هذه المجموعة منتهية"},
        {"an individual session is no group", {.devices = {{"d1", 1}}, .groupId = "single"}, "هذه المجموعة منتهية"},
        {"an unknown group", {.devices = {{"d1", 1}}, .groupId = "nope"}, "هذه المجموعة منتهية"},
        {"a booking no longer pending",
         {.bookingId = "gone", .devices = {{"d1", 1}}},
         "الحجز غير متاح للتحويل إلى جلسة"},
        {"a booking id that is no booking",
         {.bookingId = "single", .devices = {{"d1", 1}}},
         "الحجز غير متاح للتحويل إلى جلسة"},
        {"no players", {.devices = {{"d1", 0}}, .minutes = 60}, "عدد اللاعبين أو المدة غير صحيح"},
        {"17 players", {.devices = {{"d1", 17}}, .minutes = 60}, "عدد اللاعبين أو المدة غير صحيح"},
        {"zero minutes", {.devices = {{"d1", 1}}, .minutes = 0}, "عدد اللاعبين أو المدة غير صحيح"},
        {"an end past the year 9999 could not be read back",
         {.devices = {{"d1", 1}}, .minutes = 5'000'000'000},
         "عدد اللاعبين أو المدة غير صحيح"},
        {"minutes that would wrap the end before the start",
         {.devices = {{"d1", 1}}, .minutes = std::numeric_limits<std::int64_t>::max()},
         "عدد اللاعبين أو المدة غير صحيح"},
        {"a device in play", {.devices = {{"d3", 1}}, .minutes = 10}, "PS4 مشغول بجلسة"},
        {"a device out of service", {.devices = {{"d4", 1}}, .minutes = 10}, "الجهاز غير متاح"},
        {"60 minutes run into a booking",
         {.devices = {{"d2", 1}}, .minutes = 60},
         "تعارض مع حجز هدى على PS5 ٢؛ اختر جهازًا أو مدة أخرى"},
        {"one conflicting device refuses the whole group",
         {.devices = {{"d1", 1}, {"d3", 1}}, .isGroup = true},
         "PS4 مشغول بجلسة"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().startSession(c.request); }, c.refusal);
    }
    // The booking on d2 starts at 18:30. A session of 30 minutes only touches it, while the 60
    // minutes in the table reach 19:00 and overlap it.
    shop.ok(shop.s().startSession({.devices = {{"d2", 1}}, .minutes = 30}));
    EXPECT_EQ(shop.running("d2").at("end"), "2026-03-05T18:30:00.000Z") << "ending as the booking starts is fine";
}

// The upper edge of the length check. One minute more would end on 1 January 10000, a year with
// five digits.
TEST(StartSession, ALongestLengthEndsOnTheLastMinuteAStampCanHold) {
    Shop shop;
    // From 18:00 on 5 March 2026 to 23:59 on 31 December 9999.
    const std::int64_t toTheLastMinute =
        std::chrono::duration_cast<std::chrono::minutes>(date("9999-12-31T23:59:00Z") - test::at("18:00:00")).count();
    shop.ok(shop.s().startSession({.devices = {{"d1", 1}}, .minutes = toTheLastMinute}));
    EXPECT_EQ(shop.running("d1").at("end"), "9999-12-31T23:59:00.000Z");
    // Asks for the device's state as well, so that the far end is not just stored but also still
    // usable in working out that d1 is busy.
    EXPECT_EQ(stateOf(shop.s(), *shop.s().find("d1"), shop.clock.now()), kStateBusy);
}

// The request itself is valid and d1 is free, so the missing permission is the one thing left to
// refuse.
TEST(StartSession, NeedsTheStartPermission) {
    Shop shop;
    shop.logIn("manager");
    shop.refused([&] { return shop.s().startSession({.devices = {{"d1", 1}}}); }, "ليس لديك صلاحية لهذه العملية");
}

} // namespace
} // namespace korvanta
