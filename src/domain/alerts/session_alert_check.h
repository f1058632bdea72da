#pragma once

#include "core/clock.h"
#include "core/json.h"

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

class ShopStore;

inline constexpr std::string_view kWarningKind = "اقترب انتهاء";
inline constexpr std::string_view kEndedKind = "انتهى وقت";

// What one tick found: short messages to show, in order, and the legs whose time has just run out
// (each needs the immediate end notification). The ended legs are also queued for the end dialog.
struct AlertTick {
    std::vector<std::string> toasts;
    std::vector<Json> endedLegs;
};

// The counter's once-a-second look at the shop, kept apart from the widgets so it can be tested
// without a window. Every alert has a key and is announced once for the life of the window: a
// warning and an end per leg and end (a new end arms both again), and one announcement per pairing
// of a free device with the oldest customer waiting for its type. Alerts that fall due while
// nobody is logged in count as announced and are never shown later. Ended legs wait in
// pendingEndAlerts, oldest first, and are handed out one dialog at a time.
class SessionAlertCheck {
public:
    AlertTick tick(const ShopStore& store, TimePoint now);

    // The next ended leg to show in a dialog, when no dialog is open; marks the dialog open.
    std::optional<Json> takeNextEndAlert();
    void endDialogClosed() { alertDialogOpen = false; }

    std::set<std::string, std::less<>> shownAlerts;
    std::deque<Json> pendingEndAlerts;
    bool alertDialogOpen = false;

private:
    void checkLegs(const ShopStore& store, TimePoint now, AlertTick& found);
    void checkQueue(const ShopStore& store, TimePoint now, AlertTick& found);
    bool firstTime(std::string key) { return shownAlerts.insert(std::move(key)).second; }
};

} // namespace korvanta
