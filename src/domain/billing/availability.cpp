/*
 * Pure checks on a booking's JSON and on time spans, plus the Arabic texts for a refusal. Nothing
 * here reads the store: callers pick the records, run these checks on them and decide whether a
 * hit refuses the request.
 */
#include "domain/billing/availability.h"

#include "core/record.h"
#include "core/stamp.h"

#include <algorithm>
#include <array>

namespace korvanta {

// The whole status text must match. "مكتمل", written by a finish, and "بدأ اللعب", written by its
// undo, are not listed, so a booking in either state is not pending.
bool isPending(const Json& booking) {
    static constexpr std::array<std::string_view, 3> kPendingStatuses = {"قادم", "مؤكد", "وصل العميل"};
    const std::string status = text(booking, "status");
    for (const std::string_view pending : kPendingStatuses)
        if (status == pending)
            return true;
    return false;
}

bool bookingHoldsDevice(const Json& booking, std::string_view deviceId) {
    const auto devices = booking.find("devices");
    if (devices == booking.end() || !devices->is_array())
        return false;
    return std::any_of(devices->begin(), devices->end(),
                       [&](const Json& id) { return id.is_string() && id.get_ref<const std::string&>() == deviceId; });
}

// Both comparisons are strict: for 10:00–11:00 against 11:00–12:00, 11:00 < 11:00 is false, so
// back-to-back spans pass.
bool spansOverlap(TimePoint from, TimePoint to, TimePoint otherStart, TimePoint otherEnd) {
    return from < otherEnd && otherStart < to;
}

TimePoint openEndedLimit() {
    // Read without a zone, the text is local time; evaluated on each call so a change of zone is seen.
    return date("2200-01-01T00:00:00");
}

std::string busyDeviceMessage(const std::string& deviceName) {
    return deviceName + " مشغول بجلسة";
}

std::string bookingConflictMessage(const std::string& bookingName, const std::string& deviceName) {
    return "تعارض مع حجز " + bookingName + " على " + deviceName + "؛ اختر جهازًا أو مدة أخرى";
}

} // namespace korvanta
