#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "domain/alerts/notification_content.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korvanta {

class ShopStore;

// The system notifications the shop's running timed legs call for at a given moment: a warning
// the configured minutes before each end and an alarm at the end. Open-ended legs get none, and
// nothing is scheduled for a moment that has already come, so the list can be rebuilt from the
// records after every change and handed to a facility as a whole.

struct ScheduleEntry {
    TimePoint at;
    bool ending = false; // true: the end alarm; false: the warning
    std::int64_t id = 0;
    std::string name; // the device's name
};

// A running leg with a fixed end. Open-ended legs, and legs whose end cannot be read, have nothing
// to announce; the other legs still do.
struct TimedLeg {
    RecordPtr leg;
    TimePoint end;
};
std::vector<TimedLeg> timedLegs(const ShopStore& store);

// Earliest first; entries at the same instant keep the order of the legs, end before warning.
std::vector<ScheduleEntry> alertSchedule(const ShopStore& store, TimePoint now);

// Alerts sound only when the settings say "sound" is exactly true; a missing value is silent.
bool alertSoundOn(const Json& settings);

// Minutes of warning before an end (10 when the settings give none).
std::int64_t warningMinutes(const Json& settings);

Notification scheduledNotification(const ScheduleEntry& entry, bool sound);
// Shown when the counter's check finds a leg over; it replaces the leg's scheduled end alarm.
Notification sessionEndedNotification(const Json& leg, bool sound);
Notification testNotification();

} // namespace korvanta
