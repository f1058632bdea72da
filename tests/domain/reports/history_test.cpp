// Corrections and archiving of finished sessions: the chain of former versions, the refusals, and
// archived sessions leaving every figure.
#include "domain/billing/billing.h"
#include "domain/billing/session_totals.h"
#include "domain/reports/food_sales.h"
#include "domain/reports/history_lists.h"
#include "domain/reports/reports.h"
#include "report_records.h"

namespace korvanta {
namespace {

using test::lastActivity;
using namespace test;

// Bad times, a bad amount, a short reason and a leg that may not be corrected all give this one
// sentence.
constexpr const char* kCorrectionRefused = "أدخل أوقاتًا ومبلغًا صحيحًا وسبب التصحيح لجلسة منتهية";
constexpr const char* kArchiveRefused = "الجلسة يجب أن تكون منتهية مع سبب واضح";

// Clock at 18:00Z. "done" is finished; "open" still runs one leg and has one leg already closed.
std::vector<Json> finishedAndOpen() {
    // The finished bill is worth 6000 for play plus 2000 for two teas; the cancelled coffee adds
    // nothing. The open session owns a closed leg, which separates the rule that the leg must be
    // closed from the rule that its session must be finished too.
    return {
        session("done", "أحمد", "2026-03-05T17:00:00.000Z"),
        leg("doneLeg", "done", "d1", "2026-03-05T16:00:00.000Z", "2026-03-05T17:00:00.000Z", {{"total", 6000}}),
        order("doneTea", "done", "شاي", 1000, 2),
        order("doneCancelled", "done", "قهوة", 1500, 1, {{"cancelled", true}}),
        session("open", "فريق", "", {{"isGroup", true}}),
        leg("openClosedLeg", "open", "d1", "2026-03-05T17:10:00.000Z", "2026-03-05T17:40:00.000Z", {{"total", 3000}}),
        leg("openRunningLeg", "open", "d2", "2026-03-05T17:10:00.000Z", ""),
    };
}

// Each row starts from a valid correction and breaks one rule, so the sentence can be traced to
// that rule. The reason is measured after trimming: three letters among six blanks are nine typed
// characters and are still too short.
TEST(CorrectHistory, RefusesWithTheSentenceAndChangesNothing) {
    struct Row {
        const char* rule;
        std::string legId;
        std::string start, end;
        std::int64_t amount;
        std::string reason;
        std::string user = "owner";
        // Only the permission row replaces this default. Its values are otherwise valid, so the
        // missing permission is the sole ground for refusal.
        std::string message = kCorrectionRefused;
    };
    // One hour, ending an hour before the clock's 18:00, which leaves room to move the end past
    // now.
    const std::string from = "2026-03-05T16:00:00Z", to = "2026-03-05T17:00:00Z";
    const Row rows[] = {
        {"a record that is not a leg", "done", from, to, 5000, "خطأ في الوقت"},
        {"an id that names nothing", "nothing", from, to, 5000, "خطأ في الوقت"},
        {"a leg still running", "openRunningLeg", from, to, 5000, "خطأ في الوقت"},
        {"a closed leg of a session still open", "openClosedLeg", from, to, 5000, "خطأ في الوقت"},
        {"an end before the start", "doneLeg", to, "2026-03-05T16:59:00Z", 5000, "خطأ في الوقت"},
        {"an end a minute after now", "doneLeg", from, "2026-03-05T18:01:00Z", 5000, "خطأ في الوقت"},
        {"a negative amount", "doneLeg", from, to, -1, "خطأ في الوقت"},
        {"a reason of three letters", "doneLeg", from, to, 5000, "خطأ"},
        {"a reason of three letters among blanks", "doneLeg", from, to, 5000, "   خطأ   "},
        {"a reason of blanks only", "doneLeg", from, to, 5000, "      "},
        {"a user without the history permission", "doneLeg", from, to, 5000, "خطأ في الوقت", "manager",
         std::string(kNoPermission)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rule);
        // A new shop for each row, so each refusal is judged against the same untouched records
        // and its own user.
        Shop shop(finishedAndOpen());
        shop.logIn(row.user);
        shop.refused(
            [&] { return shop.s().correctHistory(row.legId, date(row.start), date(row.end), row.amount, row.reason); },
            row.message);
    }
}

// The former leg goes whole into the correction entry, and the new times and amount overwrite the
// leg itself. The stored reason is trimmed, but the activity line keeps it as passed. The session
// is not rewritten; its total follows because it is added up from the leg's 4000 and the teas'
// 2000.
TEST(CorrectHistory, SetsTimesAndAmountAndKeepsTheFormerLegWithReasonActorAndTime) {
    Shop shop(finishedAndOpen());
    // Taken before the correction, since this exact state has to turn up again under "before".
    const Json original = shop.record("doneLeg");
    shop.ok(shop.s().correctHistory("doneLeg", date("2026-03-05T16:10:00Z"), date("2026-03-05T16:50:00Z"), 4000,
                                    "  نسي الموظف الإيقاف "));

    Json expected = original;
    expected["start"] = "2026-03-05T16:10:00.000Z";
    expected["closed"] = "2026-03-05T16:50:00.000Z";
    expected["total"] = 4000;
    expected["corrections"] = Json::array({Json{{"before", original},
                                                {"reason", "نسي الموظف الإيقاف"},
                                                {"actor", "سارة"},
                                                {"at", "2026-03-05T18:00:00.000Z"}}});
    EXPECT_EQ(shop.record("doneLeg"), expected);
    // Comparing the serialised text also catches a key that moved to another place in the record.
    EXPECT_EQ(shop.record("doneLeg").dump(), expected.dump()) << "keys keep their order";
    EXPECT_EQ(lastActivity(shop.s()), "تصحيح جلسة PS5 ١:   نسي الموظف الإيقاف ") << "the reason as passed";
    EXPECT_EQ(sessionTotal(shop.s(), "done"), 4000 + 2000);
    EXPECT_EQ(shop.record("done"), Json(session("done", "أحمد", "2026-03-05T17:00:00.000Z"))) << "session untouched";
}

// The chain stays flat: each entry holds one former version, stripped of its own corrections. If
// "before" kept them, each correction would store all the earlier ones again and the record would
// grow with nested copies.
TEST(CorrectHistory, ASecondCorrectionKeepsTheFirstOnesValuesWithoutItsChain) {
    Shop shop(finishedAndOpen());
    shop.ok(shop.s().correctHistory("doneLeg", date("2026-03-05T16:10:00Z"), date("2026-03-05T16:50:00Z"), 4000,
                                    "السبب الأول"));
    const Json afterFirst = shop.record("doneLeg");
    // Moves the clock to 18:05 so that the two entries carry different times.
    shop.clock.advance(minutes(5));
    // Start and end are equal and the amount is 0. Both are allowed: only an end before the start
    // or an amount below 0 is refused.
    shop.ok(shop.s().correctHistory("doneLeg", date("2026-03-05T16:20:00Z"), date("2026-03-05T16:20:00Z"), 0,
                                    "السبب الثاني"));

    const Json& corrections = shop.record("doneLeg").at("corrections");
    ASSERT_EQ(corrections.size(), 2u);
    EXPECT_EQ(corrections[0], afterFirst.at("corrections")[0]);
    // The version expected under "before" is the leg as the first correction left it, not the
    // original one, with the chain removed.
    Json firstVersion = afterFirst;
    firstVersion.erase("corrections");
    EXPECT_EQ(corrections[1].at("before"), firstVersion);
    EXPECT_FALSE(corrections[1].at("before").contains("corrections"));
    EXPECT_EQ(corrections[1].at("at"), "2026-03-05T18:05:00.000Z");
    EXPECT_EQ(shop.record("doneLeg").at("start"), shop.record("doneLeg").at("closed")) << "a zero-length leg";
    EXPECT_EQ(cost(shop.record("doneLeg"), shop.clock.now()), 0) << "an amount of 0 bills nothing";
}

// The limit on the end includes the current moment: 18:00 passes, while 18:01 is refused above.
TEST(CorrectHistory, AnEndAtNowIsAccepted) {
    Shop shop(finishedAndOpen());
    shop.ok(shop.s().correctHistory("doneLeg", date("2026-03-05T16:00:00Z"), shop.clock.now(), 100, "تأخر الإغلاق"));
    EXPECT_EQ(shop.record("doneLeg").at("closed"), "2026-03-05T18:00:00.000Z");
}

// Archiving takes the id of a session, so the id of one of its legs is refused although that
// session is finished. The reason follows the same rule as for corrections: three letters after
// trimming are too few.
TEST(ArchiveHistory, RefusesWithTheSentenceAndChangesNothing) {
    const struct {
        const char* rule;
        std::string id;
        std::string reason;
        std::string user = "owner";
        std::string message = kArchiveRefused;
    } rows[] = {
        {"a session still running", "open", "تجربة خاطئة"},
        {"a record that is not a session", "doneLeg", "تجربة خاطئة"},
        {"an id that names nothing", "nothing", "تجربة خاطئة"},
        {"a reason of three letters", "done", " خطأ "},
        {"a user without the history permission", "done", "تجربة خاطئة", "manager", std::string(kNoPermission)},
    };
    for (const auto& row : rows) {
        // The refusals must not touch the records, and a new shop keeps one row from hiding a
        // change made by another.
        SCOPED_TRACE(row.rule);
        Shop shop(finishedAndOpen());
        shop.logIn(row.user);
        shop.refused([&] { return shop.s().archiveHistory(row.id, row.reason); }, row.message);
    }
}

// The id passed is the session's, and the mark and the trimmed reason reach each leg and order
// that belongs to it. The other session shares the day and a device, which shows that the mark
// follows the session and nothing else.
TEST(ArchiveHistory, MarksTheSessionItsLegsAndOrdersAndTheyLeaveEveryFigure) {
    LocalZone zone(kShopZone);
    Shop shop(finishedAndOpen());
    // Two legs, because a leg is listed on the day it ended even while its session is still open.
    // Both values are checked first, so the drop afterwards is known to come from the archiving.
    ASSERT_EQ(dayLegs(shop.s(), kMarch5).size(), 2u);
    ASSERT_EQ(foodRevenue(shop.s(), kMarch5), 2000);

    shop.ok(shop.s().archiveHistory("done", " تسجيل تجريبي "));
    // The cancelled coffee is in the list too: it adds nothing to any figure, yet it is marked
    // with the rest of the bill.
    for (const char* id : {"done", "doneLeg", "doneTea", "doneCancelled"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(shop.record(id).at("deleted"), true);
        EXPECT_EQ(shop.record(id).at("archiveReason"), "تسجيل تجريبي");
    }
    for (const char* id : {"open", "openClosedLeg", "openRunningLeg"})
        EXPECT_FALSE(shop.record(id).contains("deleted")) << id;
    EXPECT_EQ(lastActivity(shop.s()), "أرشفة جلسة أحمد:  تسجيل تجريبي ");

    const DayReport report = dayReport(shop.s(), kMarch5);
    EXPECT_EQ(report.legs.size(), 1u) << "only the other session's closed leg";
    // What remains is the 3000 of the open session's closed leg.
    EXPECT_EQ(report.figures.value, 3000);
    EXPECT_TRUE(report.soldOrders.empty());
    // The hours are local: the archived leg ran from 16:00 to 17:00 UTC, which is 18:00 to 19:00
    // here. The remaining leg started at 19:10 local, so hour 18 has to be empty.
    EXPECT_EQ(report.peak.usage[18], 0) << "archived play leaves the peak hours too";
}

// The day is the local one on which the session closed. 21:59:59 UTC is the last second of 5 March
// and 22:00:00 already belongs to 6 March. The sessions are stored out of order, so the expected
// list can come only from sorting by closing time. A running session has no closing time and is on
// no day.
TEST(HistoryLists, TheDaysClosedSessionsComeLatestFirstWithoutArchivedOrRunningOnes) {
    LocalZone zone(kShopZone);
    Shop shop({
        session("early", "أول", "2026-03-05T09:00:00.000Z"),
        session("late", "آخر", "2026-03-05T21:59:59.000Z"),
        session("middle", "وسط", "2026-03-05T15:00:00.000Z"),
        session("nextDay", "بعد منتصف الليل", "2026-03-05T22:00:00.000Z"), // 00:00 on 6 March, local
        session("archived", "مؤرشفة", "2026-03-05T16:00:00.000Z", {{"deleted", true}}),
        session("running", "تلعب", ""),
    });
    std::vector<std::string> ids;
    for (const RecordPtr& session : sessionsClosedOn(shop.s(), kMarch5))
        ids.push_back(text(*session, "id"));
    EXPECT_EQ(ids, (std::vector<std::string>{"late", "middle", "early"}));
    ASSERT_EQ(sessionsClosedOn(shop.s(), kMarch6).size(), 1u);
}

TEST(HistoryLists, ActivityIsReadNewestFirst) {
    Shop shop;
    shop.ok(shop.s().saveSettings(Json{{"shop", "الأولى"}}));
    // Without this step both entries could carry the same time, and the strict comparison below
    // would fail.
    shop.clock.advance(minutes(1));
    shop.ok(shop.s().saveSettings(Json{{"shop", "الثانية"}}));
    const std::vector<RecordPtr> log = activityNewestFirst(shop.s());
    // A lower bound, since only the two newest entries matter and other activity may be in the log
    // as well.
    ASSERT_GE(log.size(), 2u);
    // The stamps are ISO text of one fixed width in UTC, so comparing them as strings orders them
    // by time.
    EXPECT_GT(text(*log[0], "at"), text(*log[1], "at"));
    // The store lists activity oldest first, so the first entry here has to be the last one there.
    EXPECT_EQ(text(*log[0], "id"), text(*shop.s().all(kinds::activity).back(), "id"));
}

} // namespace
} // namespace korvanta
