// Changing a running leg: the number of players, its time and its device.
#include "domain/billing/session_totals.h"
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

// A new number of players does not alter the price of time already played. The running leg is
// closed and priced at its old rate, and a second leg in the same session carries on from that
// moment at the new rate.
TEST(ChangePlayers, ClosesTheLegAtItsPriceAndContinuesAtTheNewRate) {
    // All three rates differ, so the stored rate shows which one was chosen for each leg.
    Shop shop({device("d1", "PS5 ١", 5000, {{"multiplayerRate", 7000}, {"groupRate", 3000}})});
    const std::string session = shop.start({.devices = {{"d1", 1}}, .isGroup = true, .minutes = 60});
    // A copy from before the change. It is the base for the expected closed leg, so a member
    // altered without being listed below makes the comparison fail.
    const Json first = shop.running("d1");
    ASSERT_EQ(first.at("rate"), 3000);
    shop.clock.advance(minutes(20));

    shop.ok(shop.s().changePlayers(text(first, "id"), 2));
    EXPECT_EQ(lastActivity(shop.s()), "تغيير عدد اللاعبين على PS5 ١ إلى 2");

    Json closed = first;
    closed["total"] = 1000; // 20 minutes at 3000 an hour
    closed["closed"] = "2026-03-05T18:20:00.000Z";
    closed["endedBy"] = "سارة";
    closed["playerChange"] = true;
    EXPECT_EQ(shop.record(text(first, "id")), closed);

    const Json next = shop.running("d1");
    // Built from the closed leg, since the continuation takes over its members, including
    // playerChange and the original end. Only what is set below may differ.
    Json expected = closed;
    // The new id cannot be predicted, so it is taken from the result. The check further down makes
    // sure that it is not the old one.
    expected["id"] = next.at("id");
    expected["players"] = 2;
    expected["start"] = "2026-03-05T18:20:00.000Z";
    expected["closed"] = nullptr;
    expected["total"] = nullptr;
    expected["endedBy"] = nullptr;
    expected["rate"] = 7000; // the group rate is not applied to a continuation
    expected["continuedFrom"] = first.at("id");
    EXPECT_EQ(next, expected);
    EXPECT_NE(next.at("id"), first.at("id"));

    shop.clock.advance(minutes(10));
    // Each leg is rounded on its own before the sum: 1000 for the closed one and 1167 for the
    // running one.
    EXPECT_EQ(sessionTotal(shop.s(), session), 1000 + 1167) << "10 minutes at 7000 is 1166.67";
}

// All five cases share one message. The closed leg has 1 player, so asking for 2 would be a real
// change and it is refused only because the leg is over.
TEST(ChangePlayers, RefusesAnInvalidNumberOrALegNotRunning) {
    Shop shop({{{"id", "old"},
                {"kind", "leg"},
                {"device", "d2"},
                {"group", "s"},
                {"players", 1},
                {"start", "2026-03-05T17:00:00.000Z"},
                {"closed", "2026-03-05T17:30:00.000Z"},
                {"total", 100}}});
    // Two players from the start, which makes 2 the unchanged number in the first case.
    shop.start({.devices = {{"d1", 2}}, .isGroup = true, .minutes = 60});
    const std::string leg = text(shop.running("d1"), "id");
    const struct {
        const char* rule;
        std::string legId;
        std::int64_t players;
    } cases[] = {
        {"the same number", leg, 2}, {"no players", leg, 0},        {"17 players", leg, 17},
        {"a closed leg", "old", 2},  {"an unknown leg", "nope", 2},
    };
    for (const auto& c : cases) {
        // The check happens inside a helper, so the trace is what tells which case failed.
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().changePlayers(c.legId, c.players); }, "عدد اللاعبين أو الجلسة غير صالح");
    }
}

// The leg runs from 18:00 to 19:00 and the clock stands at 18:50. Extending by 30 counts from the
// end and gives 19:30, not 19:20. Setting 45 counts from the start and gives 18:45, which is
// already past and still accepted.
TEST(ChangeTime, ExtendsFromTheEndOrSetsTheWholeLengthFromTheStart) {
    Shop shop;
    shop.startTimed("d1", 60);
    const std::string leg = text(shop.running("d1"), "id");
    shop.clock.advance(minutes(50));

    shop.ok(shop.s().changeTime(leg, 30, true));
    EXPECT_EQ(shop.record(leg).at("end"), "2026-03-05T19:30:00.000Z");
    EXPECT_EQ(lastActivity(shop.s()), "تمديد PS5 ١ بمقدار 30 دقيقة");

    shop.ok(shop.s().changeTime(leg, 45, false));
    EXPECT_EQ(shop.record(leg).at("end"), "2026-03-05T18:45:00.000Z") << "even when that end has passed";
    EXPECT_EQ(lastActivity(shop.s()), "تعديل PS5 ١ بمقدار 45 دقيقة");
}

// The employee may start and extend but holds no other permission. After the extension the leg is
// 75 minutes long. Setting it to 90 would lengthen it as well, yet it is refused, because the kind
// of change decides and not its effect.
TEST(ChangeTime, ExtendingAndSettingNeedTheirOwnPermissions) {
    Shop shop({{{"id", "emp"},
                {"kind", "staff"},
                {"name", "منير"},
                {"role", "Employee"},
                {"permissions", {"start", "extend"}}}});
    shop.logIn("emp");
    shop.startTimed("d1", 60);
    const std::string leg = text(shop.running("d1"), "id");
    shop.ok(shop.s().changeTime(leg, 15, true));
    shop.refused([&] { return shop.s().changeTime(leg, 90, false); }, "ليس لديك صلاحية لهذه العملية");
}

// The leg on d1 ends at 19:00 and the booking starts at 19:30, so 31 more minutes or a length of
// 100, up to 19:40, run into it. An unusable number gets a different message for extending than
// for setting.
TEST(ChangeTime, Refusals) {
    Shop shop({booking("bk", "هدى", {"d1"}, at("19:30:00"), at("21:00:00"))});
    shop.startTimed("d1", 60);
    // Without minutes the leg is open and has no end that could be moved.
    shop.start({.devices = {{"d2", 1}}});
    const std::string timed = text(shop.running("d1"), "id"), open = text(shop.running("d2"), "id");
    const struct {
        const char* rule;
        std::string legId;
        // 64 bits wide so that the table can hold the extremes. 5,000,000,000 minutes are about
        // 9,500 years, and the largest and smallest values would overflow if they were added to a
        // time unchecked.
        std::int64_t minutes;
        bool extend;
        std::string refusal;
    } cases[] = {
        {"an open leg cannot be given an end", open, 30, true, "الجلسة منتهية أو وقتها مفتوح"},
        {"an open leg cannot be set", open, 30, false, "الجلسة منتهية أو وقتها مفتوح"},
        {"an unknown leg", "nope", 30, true, "الجلسة منتهية أو وقتها مفتوح"},
        {"extending by 0", timed, 0, true, "أدخل مدة تمديد صحيحة"},
        {"setting the length to 0", timed, 0, false, "وقت النهاية غير صحيح"},
        {"setting a negative length", timed, -5, false, "وقت النهاية غير صحيح"},
        {"extending past the year 9999", timed, 5'000'000'000, true, "أدخل مدة تمديد صحيحة"},
        {"extending by minutes that would wrap the end", timed, std::numeric_limits<std::int64_t>::max(), true,
         "أدخل مدة تمديد صحيحة"},
        {"setting a length past the year 9999", timed, 5'000'000'000, false, "وقت النهاية غير صحيح"},
        {"a negative length that would wrap past the start", timed, std::numeric_limits<std::int64_t>::min(), false,
         "وقت النهاية غير صحيح"},
        {"extending into a booking", timed, 31, true, "تعارض مع حجز هدى على PS5 ١؛ اختر جهازًا أو مدة أخرى"},
        {"setting past a booking's start", timed, 100, false, "تعارض مع حجز هدى على PS5 ١؛ اختر جهازًا أو مدة أخرى"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().changeTime(c.legId, c.minutes, c.extend); }, c.refusal);
    }
    // This also shows that the refusals left the leg alone: 30 minutes lead to 19:30 only if the
    // end is still 19:00.
    shop.ok(shop.s().changeTime(timed, 30, true));
    EXPECT_EQ(shop.record(timed).at("end"), "2026-03-05T19:30:00.000Z") << "up to the booking is fine";
}

// A leg keeps its id and rate when it moves, even though d3 has a rate of its own. Two moves are
// made to show that each one is added to the list rather than replacing the last.
TEST(Transfer, MovesTheLegKeepingItsStartEndAndRate) {
    Shop shop({device("d3", "PS4", 4000)});
    shop.startTimed("d1", 60);
    const Json before = shop.running("d1");
    const std::string leg = text(before, "id");
    shop.clock.advance(minutes(10));

    shop.ok(shop.s().transfer(leg, "d2"));
    EXPECT_EQ(lastActivity(shop.s()), "نقل PS5 ١ إلى PS5 ٢");
    shop.clock.advance(minutes(5));
    shop.ok(shop.s().transfer(leg, "d3"));

    Json expected = before;
    expected["device"] = "d3";
    expected["deviceName"] = "PS4";
    // Moves record the names of the devices, not their ids, with the time and the user of each
    // move.
    expected["moves"] = {
        {{"from", "PS5 ١"}, {"to", "PS5 ٢"}, {"at", "2026-03-05T18:10:00.000Z"}, {"actor", "سارة"}},
        {{"from", "PS5 ٢"}, {"to", "PS4"}, {"at", "2026-03-05T18:15:00.000Z"}, {"actor", "سارة"}},
    };
    EXPECT_EQ(shop.record(leg), expected);
    // The devices left behind must be free again, since a leg found on two devices would block
    // both.
    EXPECT_EQ(shop.s().legFor("d1"), nullptr);
    EXPECT_EQ(shop.s().legFor("d2"), nullptr);
    EXPECT_EQ(text(*shop.s().legFor("d3"), "id"), leg);
}

// The target has to pass the same availability check as a new leg, with the end the leg already
// has. An open leg has none, so a booking 15 days ahead is enough to refuse it.
TEST(Transfer, Refusals) {
    Shop shop({
        device("d3", "PS4", 4000),
        device("d4", "Xbox", 4000, {{"maintenance", true}}),
        device("d5", "PC", 3000),
        booking("far", "سامي", {"d5"}, date("2026-03-20T18:00:00Z"), date("2026-03-20T19:00:00Z")),
        {{"id", "old"},
         {"kind", "leg"},
         {"device", "d2"},
         {"group", "s"},
         {"start", "2026-03-05T17:00:00.000Z"},
         {"closed", "2026-03-05T17:30:00.000Z"}},
    });
    shop.start({.devices = {{"d1", 1}}});
    shop.startTimed("d3", 30);
    const std::string open = text(shop.running("d1"), "id");
    const struct {
        const char* rule;
        // The closed leg is aimed at d5, whose booking would refuse an open leg as well. The
        // message shows that the leg itself is checked before the target.
        std::string legId;
        std::string target;
        std::string refusal;
    } cases[] = {
        {"to the device it is on", open, "d1", "لا يمكن نقل هذه الجلسة"},
        {"a closed leg", "old", "d5", "لا يمكن نقل هذه الجلسة"},
        {"to a device in play", open, "d3", "PS4 مشغول بجلسة"},
        {"to a device out of service", open, "d4", "الجهاز غير متاح"},
        {"an open leg to a device booked later", open, "d5", "تعارض مع حجز سامي على PC؛ اختر جهازًا أو مدة أخرى"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        shop.refused([&] { return shop.s().transfer(c.legId, c.target); }, c.refusal);
    }
}

} // namespace
} // namespace korvanta
