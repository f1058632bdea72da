// Finishing play, the customer's hour credit, and taking a finish back within two minutes.
#include "domain/billing/session_totals.h"
#include "shop_fixture.h"

namespace korvanta {
namespace {

using test::at;
using test::booking;
using test::customer;
using test::device;
using test::lastActivity;
using test::minutes;
using test::seconds;
using test::Shop;

// The clock starts at 18:00 and moves 45 minutes 20 seconds, so the finish falls at 18:45:20. The
// leg and the session must carry that same stamp and the same name in endedBy, because one finish
// closes both.
TEST(Finish, ClosesTheRunningLegsAndTheSessionAtOneInstant) {
    Shop shop;
    const std::string id = shop.start({.devices = {{"d1", 1}}, .minutes = 60, .name = "أحمد"});
    // The leg id has to be read before the finish. Afterwards no leg runs on d1, so running()
    // would return an empty value and the closed record could not be looked up.
    const std::string leg = text(shop.running("d1"), "id");
    shop.clock.advance(minutes(45) + seconds(20));

    shop.ok(shop.s().finish(id));
    EXPECT_EQ(lastActivity(shop.s()), "إنهاء جلسة أحمد");
    // The 20 seconds open a 46th minute, and 46 × 5000 / 60 = 3833.33 is stored as 3833.
    EXPECT_EQ(shop.record(leg).at("total"), 3833) << "46 started minutes at 5000";
    EXPECT_EQ(shop.record(leg).at("closed"), "2026-03-05T18:45:20.000Z");
    EXPECT_EQ(shop.record(leg).at("endedBy"), "سارة");
    EXPECT_EQ(shop.record(id).at("closed"), "2026-03-05T18:45:20.000Z");
    EXPECT_EQ(shop.record(id).at("endedBy"), "سارة");
    EXPECT_FALSE(shop.record(id).contains("creditApplied")) << "no customer with the phone";
    EXPECT_EQ(shop.s().legFor("d1"), nullptr);

    // A closed session refuses a second finish with the same message whether the whole session or
    // one of its legs is named.
    shop.refused([&] { return shop.s().finish(id); }, "تم إنهاء الجلسة بالفعل");
    shop.refused([&] { return shop.s().finish(id, leg); }, "تم إنهاء الجلسة بالفعل");
}

// Credit is counted in minutes, not money: the leg's started minutes are covered one by one until
// the balance or the leg runs out, and the price falls by the covered share. For 45 minutes at
// 10000 an hour the price is 7500; 30 covered minutes leave 15 of 45, which is 2500.
TEST(Finish, CreditPaysWholePlayedMinutesAndCutsThePriceInProportion) {
    const struct {
        const char* rule;
        // The customer's balance in minutes before the finish. What the leg does not use must stay
        // on it: 100 minutes against a 20-minute leg leaves 80.
        std::int64_t credit;
        // Time on the clock, which may hold a part of a minute. 20 minutes 30 seconds bills as 21
        // minutes at 6000 an hour, 2100, and 10 credit minutes then take off 10/21 of it, leaving
        // 1100.
        Microseconds played;
        std::int64_t rate;
        std::int64_t totalBeforeCredit;
        // The smaller of the balance and the started minutes. It is written on the leg, summed on
        // the session and taken off the customer.
        std::int64_t used;
        // The price left after the credit. In the last row 2 minutes at 750 an hour cost 25, one
        // covered minute leaves 12.5, and that is stored as 13.
        std::int64_t total;
    } cases[] = {
        {"30 credit minutes on 45 minutes priced 7500", 30, minutes(45), 10000, 7500, 30, 2500},
        {"100 credit minutes on a 20-minute leg", 100, minutes(20), 6000, 2000, 20, 0},
        {"a started minute counts as played", 10, minutes(20) + seconds(30), 6000, 2100, 10, 1100},
        {"half a piaster rounds away from zero", 1, minutes(2), 750, 25, 1, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Both customers carry the phone 0100, so the deleted mark alone tells them apart. Its 500
        // minutes would cover every leg in the table, so picking it by mistake would change the
        // results.
        Json gone = customer("gone", "0100", 500);
        gone["deleted"] = true;
        // The d1 given here takes the place of the fixture's d1, so the row's rate applies instead
        // of 5000.
        Shop shop({device("d1", "PS5 ١", c.rate), gone, customer("c", "0100", c.credit)});
        // The phone is typed with a leading space. The session stores it trimmed, which is what
        // lets it match the customer's 0100.
        const std::string id = shop.startTimed("d1", 60, " 0100");
        const std::string leg = text(shop.running("d1"), "id");
        shop.clock.advance(c.played);
        shop.ok(shop.s().finish(id));

        EXPECT_EQ(shop.record(leg).at("creditMinutes"), c.used);
        EXPECT_EQ(shop.record(leg).at("totalBeforeCredit"), c.totalBeforeCredit);
        EXPECT_EQ(shop.record(leg).at("total"), c.total);
        EXPECT_EQ(shop.record("c").at("creditMinutes"), c.credit - c.used);
        EXPECT_EQ(shop.record("gone").at("creditMinutes"), 500) << "a deleted customer is not used";
        EXPECT_EQ(shop.record(id).at("creditApplied"), true);
        EXPECT_EQ(shop.record(id).at("creditMinutesUsed"), c.used);
    }
}

// A group on two devices whose legs are stored (in key order) opposite to the order of their starts.
std::vector<Json> twoDeviceGroup() {
    // Builds a leg still in open play: end is null and there is no closed key. Rounding 1 bills by
    // the single started minute.
    const auto leg = [](const std::string& id, const std::string& deviceId, const std::string& name,
                        const std::string& start, std::int64_t rate) {
        return Json{{"id", id},     {"kind", "leg"}, {"device", deviceId},  {"deviceName", name},
                    {"group", "g"}, {"players", 1},  {"start", start},      {"end", nullptr},
                    {"rate", rate}, {"rounding", 1}, {"startedBy", "سارة"}, {"moves", Json::array()}};
    };
    // The 50 credit minutes are fewer than the 30 + 40 minutes the two legs play in the test
    // below, so the result shows which leg is served first.
    return {
        {{"id", "g"},
         {"kind", "session"},
         {"name", "فريق"},
         {"phone", "0100"},
         {"isGroup", true},
         {"start", "2026-03-05T18:00:00.000Z"},
         {"startedBy", "سارة"},
         {"booking", nullptr}},
        leg("l1-later", "d2", "PS5 ٢", "2026-03-05T18:10:00.000Z", 6000),
        leg("l2-earlier", "d1", "PS5 ١", "2026-03-05T18:00:00.000Z", 5000),
        customer("c", "0100", 50),
    };
}

// Credit is settled once, when the last running leg stops and the session closes, and then over
// all its legs, including those that stopped earlier. Legs are served by start time and not by
// key, so l2-earlier comes first although l1-later is stored before it.
TEST(Finish, ATwoDeviceGroupFinishedOneDeviceAtATimeTakesCreditInStartOrderAtTheEnd) {
    Shop shop(twoDeviceGroup());
    shop.clock.set(at("18:30:00"));
    // The second argument limits the finish to one leg. It bills 30 minutes at 5000 an hour, 2500,
    // and leaves the session open because d2 still plays.
    shop.ok(shop.s().finish("g", "l2-earlier"));
    EXPECT_EQ(lastActivity(shop.s()), "إنهاء جهاز PS5 ١");
    EXPECT_EQ(shop.record("l2-earlier").at("total"), 2500);
    EXPECT_FALSE(shop.record("g").contains("closed")) << "a device still plays";
    EXPECT_EQ(shop.record("c").at("creditMinutes"), 50) << "no credit before the session closes";
    EXPECT_FALSE(shop.record("l2-earlier").contains("creditMinutes"));

    shop.clock.set(at("18:50:00"));
    shop.ok(shop.s().finish("g", "l1-later"));
    EXPECT_EQ(shop.record("g").at("closed"), "2026-03-05T18:50:00.000Z");
    // Closing the session rewrites a leg that stopped 20 minutes before: its 30 minutes are fully
    // covered, so the 2500 already stored becomes 0.
    EXPECT_EQ(shop.record("l2-earlier").at("creditMinutes"), 30);
    EXPECT_EQ(shop.record("l2-earlier").at("total"), 0);
    // 50 − 30 leaves 20 credit minutes for a leg of 40 minutes. Its price is 40 × 6000 / 60 =
    // 4000, and half of it stays due.
    EXPECT_EQ(shop.record("l1-later").at("creditMinutes"), 20);
    EXPECT_EQ(shop.record("l1-later").at("totalBeforeCredit"), 4000);
    EXPECT_EQ(shop.record("l1-later").at("total"), 2000);
    EXPECT_EQ(shop.record("c").at("creditMinutes"), 0);
    EXPECT_EQ(shop.record("g").at("creditMinutesUsed"), 50);
    EXPECT_EQ(sessionTotal(shop.s(), "g"), 2000);

    // Undo reopens only the device the closing finish stopped and gives every minute back.
    shop.clock.advance(seconds(60));
    shop.ok(shop.s().undoFinish("g"));
    EXPECT_EQ(lastActivity(shop.s()), "استرجاع جلسة فريق");
    EXPECT_EQ(shop.record("c").at("creditMinutes"), 50);
    const Json& earlier = shop.record("l2-earlier");
    EXPECT_EQ(earlier.at("total"), 2500) << "a leg that stays closed gets its pre-credit total back";
    EXPECT_EQ(earlier.at("closed"), "2026-03-05T18:30:00.000Z");
    EXPECT_FALSE(earlier.contains("creditMinutes") || earlier.contains("totalBeforeCredit"));
    const Json& later = shop.record("l1-later");
    // The keys must be gone, not merely set to null or zero, since contains() still finds a key
    // whose value is null.
    for (const char* key : {"total", "closed", "endedBy", "creditMinutes", "totalBeforeCredit"})
        EXPECT_FALSE(later.contains(key)) << key;
    for (const char* key : {"closed", "endedBy", "creditApplied", "creditMinutesUsed"})
        EXPECT_FALSE(shop.record("g").contains(key)) << key;
    EXPECT_EQ(text(*shop.s().legFor("d2"), "id"), "l1-later");
    // The reopened leg counts from its old start: 18:10 to 18:51 is 41 minutes at 6000 an hour,
    // 4100. The leg that stays closed adds its 2500.
    EXPECT_EQ(sessionTotal(shop.s(), "g"), 2500 + 4100) << "the time between finish and undo is billed";
}

// The age of the finish is compared in whole seconds, so 120.999999 seconds still counts as 120
// and passes, while 121 does not.
TEST(UndoFinish, IsAllowedFor120WholeSeconds) {
    Shop shop;
    const std::string id = shop.startTimed("d1", 60);
    shop.clock.advance(minutes(30));
    shop.ok(shop.s().finish(id));
    shop.clock.advance(seconds(120) + Microseconds(999'999));
    shop.ok(shop.s().undoFinish(id));
    EXPECT_NE(shop.s().legFor("d1"), nullptr);

    // A new finish starts a new window, so the 121 seconds below count from here and not from the
    // first finish.
    shop.ok(shop.s().finish(id));
    shop.clock.advance(seconds(121));
    shop.refused([&] { return shop.s().undoFinish(id); }, "يمكن استرجاع الجلسة خلال دقيقتين فقط");

    // A session that was never finished has nothing to take back and gets the same refusal as one
    // finished too long ago.
    const std::string running = shop.startTimed("d2", 60);
    shop.refused([&] { return shop.s().undoFinish(running); }, "يمكن استرجاع الجلسة خلال دقيقتين فقط");
}

// Only 30 seconds have passed, so the time limit is not the reason here. Reopening the leg would
// leave two legs running on d1.
TEST(UndoFinish, IsRefusedWhenAnotherSessionTookTheDevice) {
    Shop shop;
    const std::string id = shop.startTimed("d1", 60);
    shop.clock.advance(minutes(30));
    shop.ok(shop.s().finish(id));
    shop.clock.advance(seconds(30));
    shop.startTimed("d1", 30);
    shop.refused([&] { return shop.s().undoFinish(id); }, "PS5 ١ مشغول بجلسة");
}

// A change of players closes the running leg and opens another on the same device. When the finish
// follows at once, both legs carry the same closed stamp, so undo cannot pick the leg to reopen by
// that stamp alone.
TEST(UndoFinish, LeavesALegClosedByAChangeOfPlayersInTheSameInstantClosed) {
    Shop shop;
    const std::string id = shop.start({.devices = {{"d1", 2}}, .minutes = 60});
    const std::string first = text(shop.running("d1"), "id");
    shop.clock.advance(minutes(10));
    shop.ok(shop.s().changePlayers(first, 4));
    const std::string next = text(shop.running("d1"), "id");
    shop.ok(shop.s().finish(id)); // the same instant: both legs closed at 18:10
    ASSERT_EQ(shop.record(first).at("closed"), shop.record(next).at("closed"));

    shop.clock.advance(seconds(30));
    shop.ok(shop.s().undoFinish(id));
    ASSERT_EQ(shop.s().active().size(), std::size_t{1}) << "one leg runs on the device, not two";
    EXPECT_EQ(text(shop.running("d1"), "id"), next);
    // Ten minutes at 5000 an hour are 833.33, stored as 833.
    EXPECT_EQ(shop.record(first).at("total"), 833) << "the first ten minutes keep their price";
    // From 18:10:00 to 18:10:30 is one started minute, 5000 / 60 = 83.33, stored as 83.
    EXPECT_EQ(sessionTotal(shop.s(), id), 833 + 83) << "the continuation bills from 18:10 only";
}

// The undo comes 20 seconds after the finish, inside the allowed time, so the archiving alone
// causes the refusal.
TEST(UndoFinish, IsRefusedForASessionArchivedMeanwhile) {
    Shop shop;
    const std::string id = shop.startTimed("d1", 60);
    shop.clock.advance(minutes(30));
    shop.ok(shop.s().finish(id));
    shop.ok(shop.s().archiveHistory(id, "جلسة تجريبية"));
    shop.clock.advance(seconds(20));
    shop.refused([&] { return shop.s().undoFinish(id); }, "لا يمكن استرجاع جلسة مؤرشفة");
}

// The session keeps the id of the booking it came from, and finish and undo each write the
// booking's status along with their own change. Without the step back, a running session would
// belong to a booking marked complete.
TEST(Finish, MarksTheConvertedBookingDoneAndUndoMarksItStartedAgain) {
    Shop shop({booking("bk", "منى", {"d1"}, at("18:00:00"), at("19:00:00"))});
    const std::string id = shop.start({.bookingId = "bk", .devices = {{"d1", 1}}, .minutes = 60});
    shop.clock.advance(minutes(60));
    shop.ok(shop.s().finish(id));
    EXPECT_EQ(shop.record("bk").at("status"), "مكتمل");
    shop.ok(shop.s().undoFinish(id));
    EXPECT_EQ(shop.record("bk").at("status"), "بدأ اللعب");
}

} // namespace
} // namespace korvanta
