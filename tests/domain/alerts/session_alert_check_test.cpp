/*
 * Checks what the counter announces while the program is open: toasts for warnings and free
 * devices, and dialogs for legs that have ended. Each tick looks at the shop at a given time and
 * reports just what is new, so the check has to remember earlier announcements between ticks.
 * Ended legs also join a queue, from which dialogs are taken one at a time, each after the one
 * before is closed. The queue tests use their own devices and waiting customers.
 */
#include "domain/alerts/session_alert_check.h"
#include "domain/billing/shop_fixture.h"

#include <gtest/gtest.h>

namespace korvanta::test {
namespace {

Json typedDevice(const std::string& id, const std::string& name, const std::string& type) {
    return device(id, name, 5000, {{"type", type}});
}

// The created time decides who is next, and the status tells whether the entry still counts as
// waiting; by default it does.
Json waiting(const std::string& id, const std::string& name, const std::string& type, const std::string& created,
             const std::string& status = "منتظر") {
    return {{"id", id},     {"kind", "queue"},    {"name", name},     {"phone", ""},
            {"players", 1}, {"deviceType", type}, {"status", status}, {"created", created}};
}

// Reduces legs to their ids so that a whole list, with its order, can be compared at once.
std::vector<std::string> legIds(const std::vector<Json>& legs) {
    std::vector<std::string> ids;
    for (const Json& leg : legs)
        ids.push_back(text(leg, "id"));
    return ids;
}

// A shop and the counter's check; tickAt moves the clock and lets the check look, as the shell's
// one-second tick does.
class SessionAlertCheckTest : public ::testing::Test {
protected:
    // The defaults serve the tests on this class; the queue fixture passes its own records and
    // false instead.
    explicit SessionAlertCheckTest(std::vector<Json> records = {}, bool withDevices = true)
        : shop(std::move(records), withDevices) {}

    // The check is a member, so successive calls in one test form a single history: what one tick
    // announced, the next does not repeat.
    AlertTick tickAt(const std::string& time) {
        shop.clock.set(at(time));
        return check.tick(shop.s(), at(time));
    }
    Shop shop;
    // Remembers announcements and holds the dialogs still to be shown; assigning a new one forgets
    // both.
    SessionAlertCheck check;
};

TEST_F(SessionAlertCheckTest, theWarningWindowAndTheEndFollowTheTruncatedRemainingSeconds) {
    struct Case {
        const char* rule;
        const char* now;
        std::vector<std::string> toasts;
        std::size_t ended;
    };
    // Each row uses a fresh check, the leg ending at 18:00 with the default warning of 10 minutes.
    const Case cases[] = {
        {"601 seconds left: nothing yet", "17:49:59", {}, 0},
        {"600 seconds left: the warning", "17:50:00", {"اقترب انتهاء PS5 ١"}, 0},
        {"half a second left truncates to zero: the end", "17:59:59.500", {}, 1},
        {"overtime is still the end", "18:20:00", {}, 1},
    };
    shop.clock.set(at("17:00"));
    shop.startTimed("d1", 60);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Without a fresh check the end announced in the third row would be missing from the
        // fourth. It also shows that a check first looking after the end reports the end alone,
        // with no late warning.
        check = SessionAlertCheck();
        const AlertTick found = tickAt(c.now);
        EXPECT_EQ(found.toasts, c.toasts);
        EXPECT_EQ(found.endedLegs.size(), c.ended);
        // Each ended leg reported by the tick is also queued for a dialog.
        EXPECT_EQ(check.pendingEndAlerts.size(), c.ended);
    }
}

TEST_F(SessionAlertCheckTest, eachAlertIsAnnouncedOnceAndAnExtensionArmsBothAgain) {
    shop.clock.set(at("17:00"));
    shop.startTimed("d1", 60);
    EXPECT_EQ(tickAt("17:51").toasts.size(), 1u);
    EXPECT_TRUE(tickAt("17:52").toasts.empty());
    EXPECT_EQ(tickAt("18:00").endedLegs.size(), 1u);
    EXPECT_TRUE(tickAt("18:00:01").endedLegs.empty());

    // The extension is made after the end was announced. The new end must count as a new event, or
    // neither alert would come again.
    shop.ok(shop.s().changeTime(text(shop.running("d1"), "id"), 30, true)); // now ends 18:30
    EXPECT_TRUE(tickAt("18:01").toasts.empty()) << "the new end is still far away";
    // Nine minutes, 540 seconds, are left before 18:30, inside the warning window of 600; at 18:01
    // there were still 29 minutes.
    EXPECT_EQ(tickAt("18:21").toasts, std::vector<std::string>{"اقترب انتهاء PS5 ١"});
    const AlertTick ended = tickAt("18:30");
    ASSERT_EQ(ended.endedLegs.size(), 1u);
    // The reported leg carries the new end, not the one announced at 18:00.
    EXPECT_EQ(text(ended.endedLegs[0], "end"), text(shop.running("d1"), "end"));
}

TEST_F(SessionAlertCheckTest, legsEndingTogetherQueueTheirDialogsInTheOrderFoundOneAtATime) {
    shop.clock.set(at("17:00"));
    shop.startTimed("d1", 60);
    shop.startTimed("d2", 60);
    const AlertTick found = tickAt("18:00");
    const std::vector<std::string> order = {text(shop.running("d1"), "id"), text(shop.running("d2"), "id")};
    EXPECT_EQ(legIds(found.endedLegs), order);

    const auto first = check.takeNextEndAlert();
    // Taking an alert marks a dialog as open. Until endDialogClosed is called the next take
    // returns nothing, yet the second leg stays queued and comes out afterwards.
    ASSERT_TRUE(first);
    EXPECT_EQ(text(*first, "id"), order[0]);
    EXPECT_FALSE(check.takeNextEndAlert()) << "a second dialog must wait for the first to close";
    check.endDialogClosed();
    const auto second = check.takeNextEndAlert();
    ASSERT_TRUE(second);
    EXPECT_EQ(text(*second, "id"), order[1]);
    check.endDialogClosed();
    // No dialog is open here, so the empty result means that the queue has run out.
    EXPECT_FALSE(check.takeNextEndAlert());
}

TEST_F(SessionAlertCheckTest, anEndWhileNobodyIsLoggedInIsNeverShownLater) {
    shop.clock.set(at("17:00"));
    shop.startTimed("d1", 60);
    shop.s().logout();
    // This tick reports nothing but still marks the end as dealt with. A check that skipped its
    // work while logged out would announce the leg at the next login.
    const AlertTick whileOut = tickAt("18:00");
    EXPECT_TRUE(whileOut.endedLegs.empty());
    EXPECT_TRUE(whileOut.toasts.empty());
    shop.logIn("owner");
    EXPECT_TRUE(tickAt("18:00:05").endedLegs.empty());
    EXPECT_TRUE(check.pendingEndAlerts.empty());
    EXPECT_FALSE(check.takeNextEndAlert());
}

// Two free PS5 devices, one Xbox and four queue entries. The later PS5 customer is listed before
// the earlier one, so taking the first in the list would give the wrong name; the entry already
// called is older than both.
class QueueAlertTest : public SessionAlertCheckTest {
protected:
    QueueAlertTest()
        : SessionAlertCheckTest({typedDevice("p1", "PS5 أ", "PS5"), typedDevice("p2", "PS5 ب", "PS5"),
                                 typedDevice("x1", "Xbox أ", "Xbox"),
                                 waiting("q-late", "منى", "PS5", "2026-03-05T17:10:00.000Z"),
                                 waiting("q-early", "حسن", "PS5", "2026-03-05T17:05:00.000Z"),
                                 waiting("q-called", "رامي", "PS5", "2026-03-05T17:00:00.000Z", "تم النداء"),
                                 waiting("q-pc", "ليلى", "PC", "2026-03-05T17:00:00.000Z")},
                                false) {}
};

TEST_F(QueueAlertTest, eachFreeDeviceCallsTheOldestWaitingCustomerOfItsTypeOnce) {
    // Both PS5 devices name the same customer, as each is paired on its own with the oldest one
    // waiting, from 17:05. Nobody waits for an Xbox, so that device stays silent.
    const std::vector<std::string> expected = {"PS5 أ متاح الآن • الدور على حسن", "PS5 ب متاح الآن • الدور على حسن"};
    EXPECT_EQ(tickAt("17:30").toasts, expected) << "a called entry is no longer waiting; PC has no device";
    EXPECT_TRUE(tickAt("17:31").toasts.empty()) << "the same pairing is not announced again";

    // Two things change before the next tick: the first customer leaves the queue and p1 becomes
    // busy. That leaves p2 with the customer from 17:10. The new leg has 59 minutes left, so no
    // time warning joins the toast.
    shop.ok(shop.s().queueStatus("q-early", "بدأ اللعب"));
    shop.ok(shop.s().startSession({.devices = {{"p1", 1}}, .minutes = 60}));
    EXPECT_EQ(tickAt("17:32").toasts, std::vector<std::string>{"PS5 ب متاح الآن • الدور على منى"})
        << "a busy device calls nobody; the next in line is a new pairing";
}

} // namespace
} // namespace korvanta::test
