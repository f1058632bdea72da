/*
 * Checks the alarms planned ahead for timed play, from the moments chosen to the notification
 * shown. Ids are hashed from a key holding the leg's id and its end time, so moving the end yields
 * new ids for both the warning and the end alarm. The schedule tests share a fixture with one leg
 * already running, and set the shop's clock before asking for the schedule at that moment. The
 * content tests need no shop and build notifications directly from an entry or a leg.
 */
#include "domain/alerts/alert_schedule.h"
#include "domain/alerts/notification_ids.h"
#include "domain/billing/shop_fixture.h"
#include "domain/store_values.h"

#include <gtest/gtest.h>

#include <set>

namespace korvanta::test {
namespace {

// Reference values worked out by hand-independent code (a UTF-16 little-endian encoding and the
// same arithmetic) so that a slip in the UTF-8 decoding or the masking shows.
TEST(NotificationIds, matchTheReferenceHashOverUtf16CodeUnits) {
    struct Case {
        const char* rule;
        std::string key;
        // The id of the end alarm; the warning takes the next number, so 843478600 is paired with
        // 843478601.
        std::int64_t endId;
    };
    const Case cases[] = {
        {"ascii key", "leg-1:2026-03-05T18:00:00.000Z", 843478600},
        {"another end gives another id", "leg-1:2026-03-05T18:30:00.000Z", 32065748},
        {"arabic letters are single code units", "جهاز:2026-03-05T18:00:00.000Z", 745590684},
        {"a character outside the BMP is a surrogate pair", "🎮:x", 262559142},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(notificationId(c.key), c.endId);
        EXPECT_EQ(warningNotificationId(c.key), c.endId + 1);
    }
}

TEST(NotificationIds, endIdsAreEvenWarningIdsOddAndAllFitInThirtyTwoBits) {
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        // The factor spreads the leg ids apart while i % 60 varies the minutes, so both parts of
        // the key change from one round to the next.
        const std::string key = "l" + std::to_string(i * 7919) + ":2026-03-05T18:" + std::to_string(i % 60) + "Z";
        const std::int64_t end = notificationId(key);
        EXPECT_EQ(end % 2, 0) << key;
        EXPECT_EQ(warningNotificationId(key) % 2, 1) << key;
        EXPECT_GE(end, 1000);
        // The upper bound lies below 2,147,483,647, so even the largest warning id fits a signed
        // 32-bit integer. As the warning is the end id plus one, the largest end id is
        // 2,000,000,998.
        EXPECT_LE(warningNotificationId(key), 2'000'000'999);
        seen.insert(end);
    }
    // The set drops duplicates, so up to nine of the 2000 end ids may be lost to collisions before
    // this fails.
    EXPECT_GT(seen.size(), 1990u) << "ids of different legs collide far too often";
}

// Every test begins with a leg of 60 minutes on d1, started at 17:00. Expected times in the tests
// are worked out from that end of 18:00.
class AlertScheduleTest : public ::testing::Test {
protected:
    AlertScheduleTest() {
        // The clock has to be set first, because the leg's end is counted from the shop's current
        // time.
        shop.clock.set(at("17:00"));
        shop.startTimed("d1", 60); // ends 18:00
    }
    // Sets the shop's clock and passes the same moment as "now", so the store and the schedule
    // agree on the time. Entries that are not after that moment are left out.
    std::vector<ScheduleEntry> scheduleAt(const std::string& time) {
        shop.clock.set(at(time));
        return alertSchedule(shop.s(), at(time));
    }
    Shop shop;
};

TEST_F(AlertScheduleTest, aLegGetsAnOddWarningAndAnEvenEndAlarmAndAnExtensionGivesNewIds) {
    // The key is taken before the extension, since it contains the end time and would be a
    // different one afterwards.
    const std::string key = notificationKey(shop.running("d1"));
    const auto before = scheduleAt("17:45");
    ASSERT_EQ(before.size(), 2u);
    // With the default warning of 10 minutes, an end at 18:00 puts the warning at 17:50, ahead of
    // the end alarm in the list.
    EXPECT_EQ(before[0].at, at("17:50"));
    EXPECT_FALSE(before[0].ending);
    EXPECT_EQ(before[0].id, warningNotificationId(key));
    EXPECT_EQ(before[0].id % 2, 1);
    EXPECT_EQ(before[1].at, at("18:00"));
    EXPECT_TRUE(before[1].ending);
    EXPECT_EQ(before[1].id, notificationId(key));
    EXPECT_EQ(before[1].id % 2, 0);
    EXPECT_EQ(before[1].name, "PS5 ١");

    // Thirty more minutes move the end to 18:30 and the warning to 18:20.
    shop.ok(shop.s().changeTime(text(shop.running("d1"), "id"), 30, true));
    const auto after = scheduleAt("17:45");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].at, at("18:20"));
    EXPECT_EQ(after[1].at, at("18:30"));
    // Each new id is compared with both old ones, so a stale alarm cannot be mistaken for a new
    // one of either kind.
    for (const ScheduleEntry& entry : after) {
        EXPECT_NE(entry.id, before[0].id);
        EXPECT_NE(entry.id, before[1].id);
    }
}

TEST_F(AlertScheduleTest, onlyMomentsStillAheadAreScheduled) {
    struct Case {
        const char* rule;
        const char* now;
        std::size_t entries;
    };
    const Case cases[] = {
        {"warning exactly now is dropped, the end stays", "17:50:00", 1},
        {"warning past, end ahead: only the end alarm", "17:55:00", 1},
        {"the end itself is not after now", "18:00:00", 0},
        {"long after the end nothing is left", "19:00:00", 0},
    };
    // The comparison with now is strict: at 17:50:00 the warning due at that very moment is
    // dropped, and at 18:00:00 the end alarm is too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto entries = scheduleAt(c.now);
        ASSERT_EQ(entries.size(), c.entries);
        // When one entry is left it must be the end alarm, as the warning comes earlier and is
        // dropped first.
        if (c.entries == 1) {
            EXPECT_TRUE(entries[0].ending);
        }
    }
}

TEST_F(AlertScheduleTest, legsInterleaveByTimeAndOpenPlayGetsNothing) {
    // The warning of 5 minutes applies to both legs, including the one already running on d1.
    shop.ok(shop.s().saveSettings({{"warning", 5}}));
    shop.clock.set(at("17:30"));
    shop.startTimed("d2", 20); // ends 17:50
    shop.ok(shop.s().saveDevice({.name = "PC ١", .rate = 3000, .type = "PC"}));
    // The test does not know the id the store gave the new device, so it looks the device up by
    // name. Started without minutes, its leg has no end and must add nothing to the list.
    for (const RecordPtr& device : devices(shop.s())) {
        if (text(*device, "name") == "PC ١")
            shop.start({.devices = {{text(*device, "id"), 1}}}); // open play
    }
    const auto entries = scheduleAt("17:40");
    std::vector<std::pair<TimePoint, bool>> seen;
    for (const ScheduleEntry& entry : entries)
        seen.emplace_back(entry.at, entry.ending);
    // The leg on d2 runs from 17:30 to 17:50 and gives 17:45 and 17:50; the one on d1 gives 17:55
    // and 18:00. Comparing whole lists checks order and count together.
    const std::vector<std::pair<TimePoint, bool>> expected = {
        {at("17:45"), false}, {at("17:50"), true}, {at("17:55"), false}, {at("18:00"), true}};
    EXPECT_EQ(seen, expected);
}

// The stored value must be the boolean true. The text "true" and the number 1 are not converted,
// so a wrongly typed setting stays silent.
TEST(AlertSound, onlyAStoredTrueMakesSound) {
    EXPECT_TRUE(alertSoundOn({{"sound", true}}));
    EXPECT_FALSE(alertSoundOn({{"sound", false}}));
    EXPECT_FALSE(alertSoundOn(Json::object())) << "a missing value is silent";
    EXPECT_FALSE(alertSoundOn({{"sound", "true"}}));
    EXPECT_FALSE(alertSoundOn({{"sound", 1}}));
}

TEST(NotificationContent, titlesBodiesAndCategoriesFollowTheKindAndTheSound) {
    struct Case {
        const char* rule;
        bool ending;
        bool sound;
        const char* title;
        const char* body;
        const char* category;
        const char* categoryName;
    };
    // The sound picks the category identifier, and both silent kinds share one. The category name
    // follows the kind alone, so it stays the same with sound or without.
    const Case cases[] = {
        {"end with sound", true, true, "انتهى وقت PS5 ١", "راجع الجهاز للتمديد أو إنهاء الجلسة.",
         "session_ending_alarm_v2", "إنذار انتهاء الجلسة"},
        {"warning with sound", false, true, "اقترب انتهاء PS5 ١", "استعد لإنهاء الجلسة أو تمديد الوقت.",
         "sessions_warning_v2", "تنبيهات الجلسات"},
        {"silent end", true, false, "انتهى وقت PS5 ١", "راجع الجهاز للتمديد أو إنهاء الجلسة.", "sessions_silent",
         "إنذار انتهاء الجلسة"},
        {"silent warning", false, false, "اقترب انتهاء PS5 ١", "استعد لإنهاء الجلسة أو تمديد الوقت.", "sessions_silent",
         "تنبيهات الجلسات"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Notification n = scheduledNotification({at("18:00"), c.ending, 1000, "PS5 ١"}, c.sound);
        EXPECT_EQ(n.title, c.title);
        EXPECT_EQ(n.body, c.body);
        EXPECT_EQ(n.category().identifier, c.category);
        EXPECT_EQ(n.category().name, c.categoryName);
        EXPECT_EQ(n.presentation().silent, !c.sound);
        EXPECT_EQ(n.presentation().looping, c.ending && c.sound) << "only a scheduled alarm with sound loops";
    }
}

TEST(NotificationContent, theImmediateEndReplacesTheScheduledAlarmAndNamesAnUnnamedDevice) {
    // The leg has no device name, so the title falls back to the plain word for a device.
    const Json leg = {{"id", "leg-1"}, {"end", "2026-03-05T18:00:00.000Z"}};
    const Notification ended = sessionEndedNotification(leg, false);
    // The id equals that of the scheduled end alarm for the same leg and end; a notification with
    // the same id takes the other's place instead of adding a second one.
    EXPECT_EQ(ended.id, notificationId("leg-1:2026-03-05T18:00:00.000Z"));
    EXPECT_EQ(ended.title, "انتهى وقت الجهاز");
    EXPECT_EQ(ended.body, "راجع الجهاز لإنهاء الجلسة أو تمديد الوقت.");
    EXPECT_EQ(ended.category().identifier, "sessions_silent");
    // The scenario stays "alarm" even without sound.
    EXPECT_EQ(ended.presentation().scenario, "alarm");
    // Unlike the scheduled alarm, the immediate one does not loop even when sound is on.
    EXPECT_FALSE(sessionEndedNotification(leg, true).presentation().looping);

    const Notification test = testNotification();
    EXPECT_EQ(test.id, 912011);
    EXPECT_EQ(test.category().identifier, "session_ending_alarm_v2");
}

} // namespace
} // namespace korvanta::test
