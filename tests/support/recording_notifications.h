/*
 * Notes each call in one list before deciding its outcome, so refused calls appear there too,
 * while the two maps hold only what accepted calls left behind. Nothing here watches the clock: a
 * scheduled entry stays until it is cancelled or replaced and never moves to the shown ones by
 * itself. The alarm player keeps its own state, apart from the facility.
 */
#pragma once

#include "services/alerts/alarm_player.h"
#include "services/alerts/notification_facility.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvanta::test {

// A notification facility that keeps what it was asked to do: the scheduled notifications by id,
// those on screen by id, and every call in order.
class RecordingFacility final : public NotificationFacility {
public:
    struct Scheduled {
        Notification notification;
        TimePoint at;
    };

    bool isSupported = true;
    bool startFails = false;
    bool scheduleFails = false;
    std::function<void()> whileScheduling; // runs inside every schedule call
    std::map<std::int64_t, Scheduled> scheduledById;
    std::map<std::int64_t, Notification> shownById;
    std::vector<std::string> calls;

    bool supported() const override { return isSupported; }
    Completion initialize() override {
        calls.push_back("initialize");
        if (startFails)
            return Completion::failure(std::make_exception_ptr(std::runtime_error("no daemon")));
        return Completion::success();
    }
    void show(const Notification& n) override {
        calls.push_back("show " + std::to_string(n.id));
        shownById[n.id] = n;
    }
    void schedule(const Notification& n, TimePoint at) override {
        calls.push_back("schedule " + std::to_string(n.id));
        // Runs before scheduleFails is read and before the entry is stored, so the hook can make
        // this very call fail, and a cancel of the same id from inside it does not keep the entry
        // out.
        if (whileScheduling)
            whileScheduling();
        // Thrown, where initialize() returns its failure; an earlier entry with this id stays in
        // place.
        if (scheduleFails)
            throw std::runtime_error("refused by the platform");
        scheduledById[n.id] = {n, at};
    }
    void cancel(std::int64_t id) override {
        calls.push_back("cancel " + std::to_string(id));
        scheduledById.erase(id);
        shownById.erase(id);
    }
    void cancelAllScheduled() override {
        calls.push_back("cancelAll");
        // Unlike cancel(), this leaves the shown notifications alone.
        scheduledById.clear();
    }
};

class RecordingAlarmPlayer final : public AlarmPlayer {
public:
    void playLooping() override {
        // Counts calls, not changes of state: two plays without a stop between them give 2.
        ++starts;
        playing = true;
    }
    void stop() override { playing = false; }

    int starts = 0;
    bool playing = false;
};

} // namespace korvanta::test
