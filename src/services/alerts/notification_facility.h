#pragma once

#include "core/clock.h"
#include "domain/alerts/notification_content.h"
#include "domain/completion.h"

#include <cstdint>
#include <functional>
#include <string>

namespace korvanta {

// The platform's system notifications, as the session alerts need them: show now, show at an
// instant, and withdraw by id or all scheduled ones at once. Ids are ours (see notification_ids.h);
// a facility maps them to whatever the platform hands out. Everything runs on the owner's thread
// and never blocks it; failures that happen later are reported through deliveryFailed.
class NotificationFacility {
public:
    virtual ~NotificationFacility() = default;

    // Whether the platform can show notifications at a scheduled instant at all.
    virtual bool supported() const = 0;
    // Settles when the platform's notification service has answered; fails when there is none.
    virtual Completion initialize() = 0;
    virtual bool permissionGranted() const { return true; }
    // Asks for permission where the platform requires it; settles with the answer.
    virtual Completion requestPermission() { return Completion::success(); }

    virtual void show(const Notification& notification) = 0;
    // Replaces any scheduled notification with the same id. Throws when the platform refuses.
    virtual void schedule(const Notification& notification, TimePoint at) = 0;
    // Withdraws the notification: scheduled or on screen.
    virtual void cancel(std::int64_t id) = 0;
    // Withdraws every notification still waiting for its instant; those on screen stay.
    virtual void cancelAllScheduled() = 0;

    // Called with a short description when the platform refused a notification after the fact.
    std::function<void(const std::string&)> deliveryFailed;
};

} // namespace korvanta
