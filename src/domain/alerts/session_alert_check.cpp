/*
 * Compares the store's records with the clock and reports what has newly fallen due. A tick looks
 * at the timed legs and then at the waiting queue, and both pass through the shared set of shown
 * keys, so ticking again repeats nothing. Ended legs also stay in a queue of their own, which
 * outlives the tick and feeds the end dialogs.
 */
#include "domain/alerts/session_alert_check.h"

#include "core/record.h"
#include "domain/alerts/alert_schedule.h"
#include "domain/billing/device_state.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"

#include <algorithm>

namespace korvanta {
namespace {

constexpr std::string_view kWaiting = "منتظر";
constexpr std::string_view kFreeNowTurnOf = " متاح الآن • الدور على ";

} // namespace

AlertTick SessionAlertCheck::tick(const ShopStore& store, TimePoint now) {
    AlertTick found;
    checkLegs(store, now, found);
    checkQueue(store, now, found);
    return found;
}

void SessionAlertCheck::checkLegs(const ShopStore& store, TimePoint now, AlertTick& found) {
    const std::int64_t warning = warningMinutes(*store.settings());
    for (const auto& [leg, end] : timedLegs(store)) {
        // duration_cast truncates toward zero, as the remaining time is defined.
        const std::int64_t remaining = std::chrono::duration_cast<std::chrono::seconds>(end - now).count();
        std::string_view kind = kEndedKind;
        if (remaining > 0) {
            // With 10 minutes configured, 601 seconds left is skipped and 600 gives a warning; 0.4
            // seconds truncates to 0 and already counts as ended.
            if (remaining > warning * 60)
                continue;
            kind = kWarningKind;
        }
        // The key is spent before the login test. In the other order, a login would release
        // everything that fell due before it.
        if (!firstTime(text(*leg, "id") + ":" + text(*leg, "end") + ":" + std::string(kind)))
            continue;
        if (!store.isLoggedIn())
            continue;
        if (kind == kWarningKind) {
            found.toasts.push_back(std::string(kind) + " " + text(*leg, "deviceName"));
        } else {
            found.endedLegs.push_back(*leg);
            pendingEndAlerts.push_back(*leg);
        }
    }
}

void SessionAlertCheck::checkQueue(const ShopStore& store, TimePoint now, AlertTick& found) {
    std::vector<RecordPtr> waiting = store.all(kinds::queue);
    std::erase_if(waiting, [](const RecordPtr& entry) { return textView(*entry, "status") != kWaiting; });
    if (waiting.empty())
        return;
    // The stable sort leaves entries with equal creation text in the order the store gave them.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const RecordPtr& a, const RecordPtr& b) { return text(*a, "created") < text(*b, "created"); });
    for (const RecordPtr& device : devices(store)) {
        if (stateOf(store, *device, now) != kStateFree)
            continue;
        const auto next = std::find_if(waiting.begin(), waiting.end(), [&](const RecordPtr& entry) {
            return textView(*entry, "deviceType") == textView(*device, "type");
        });
        if (next == waiting.end())
            continue;
        // Nobody is taken out of waiting here, so two free devices of one type both announce the
        // same customer, each under its own key.
        if (firstTime("queue:" + text(*device, "id") + ":" + text(**next, "id")))
            found.toasts.push_back(text(*device, "name") + std::string(kFreeNowTurnOf) + text(**next, "name"));
    }
}

std::optional<Json> SessionAlertCheck::takeNextEndAlert() {
    if (alertDialogOpen || pendingEndAlerts.empty())
        return std::nullopt;
    // Until endDialogClosed lowers this flag, further calls return nothing.
    alertDialogOpen = true;
    Json leg = std::move(pendingEndAlerts.front());
    pendingEndAlerts.pop_front();
    return leg;
}

} // namespace korvanta
