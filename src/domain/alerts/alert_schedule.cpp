/*
 * Works out which alerts lie ahead and builds the notifications for them. timedLegs picks the
 * active legs with a readable end, alertSchedule turns each into an end entry and a warning entry
 * and sorts those still to come, and scheduledNotification renders one entry. Notifications for a
 * session's end and for a test are built without the schedule.
 */
#include "domain/alerts/alert_schedule.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/alerts/notification_ids.h"
#include "domain/shop_store.h"

#include <algorithm>
#include <optional>

namespace korvanta {

bool alertSoundOn(const Json& settings) {
    if (!settings.is_object())
        return false;
    const auto sound = settings.find("sound");
    // A missing or non-boolean value counts as off; the type is tested before the value is read.
    return sound != settings.end() && sound->is_boolean() && sound->get<bool>();
}

std::int64_t warningMinutes(const Json& settings) {
    return integerOr(settings, "warning", 10);
}

std::vector<TimedLeg> timedLegs(const ShopStore& store) {
    std::vector<TimedLeg> timed;
    for (const RecordPtr& leg : store.active()) {
        if (!has(*leg, "end"))
            continue;
        // A leg whose end does not parse is left out rather than failing the whole schedule.
        if (const std::optional<TimePoint> end = tryDate(textView(*leg, "end")))
            timed.push_back({leg, *end});
    }
    return timed;
}

std::vector<ScheduleEntry> alertSchedule(const ShopStore& store, TimePoint now) {
    const std::int64_t warning = warningMinutes(*store.settings());
    std::vector<ScheduleEntry> entries;
    for (const auto& [leg, end] : timedLegs(store)) {
        const std::string key = notificationKey(*leg);
        const std::string name = text(*leg, "deviceName");
        entries.push_back({end, true, notificationId(key), name});
        entries.push_back({end - std::chrono::minutes(warning), false, warningNotificationId(key), name});
    }
    // With an end at 15:00 and a warning of 10, the entries are 15:00 and 14:50; from 14:50 on
    // only the end remains.
    std::erase_if(entries, [now](const ScheduleEntry& entry) { return entry.at <= now; });
    // Stable, so with a warning of 0 the two tie and the end stays first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ScheduleEntry& a, const ScheduleEntry& b) { return a.at < b.at; });
    return entries;
}

Notification scheduledNotification(const ScheduleEntry& entry, bool sound) {
    if (entry.ending)
        return {entry.id, std::string(kEndTitlePrefix) + entry.name, std::string(kScheduledEndBody),
                NotificationKind::scheduledEnd, sound};
    return {entry.id, std::string(kWarningTitlePrefix) + entry.name, std::string(kWarningBody),
            NotificationKind::scheduledWarning, sound};
}

// Takes the same id as the leg's scheduled end entry, since both derive it from notificationKey.
Notification sessionEndedNotification(const Json& leg, bool sound) {
    std::string name = text(leg, "deviceName");
    if (name.empty())
        name = kUnnamedDevice;
    return {notificationId(notificationKey(leg)), std::string(kEndTitlePrefix) + name, std::string(kEndedBody),
            NotificationKind::immediateEnd, sound};
}

Notification testNotification() {
    return {kTestNotificationId, std::string(kTestTitle), std::string(kTestBody), NotificationKind::test, true};
}

} // namespace korvanta
