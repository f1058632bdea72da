// Whether a device may carry play or a booking for a span, and what its bookings promise next.
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "domain/billing/availability.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

#include <algorithm>

namespace korvanta {

// The index holds positions, not records, so it must belong to the same m_items it is read
// against.
std::vector<RecordPtr> ShopStore::pendingBookings() const {
    std::vector<RecordPtr> bookings;
    bookings.reserve(m_indexes.pendingBookings().size());
    for (const std::size_t position : m_indexes.pendingBookings())
        bookings.push_back(m_items->recordAt(position));
    return bookings;
}

// Returns quietly when the span is free and throws StateError at the first obstacle. Legs are
// checked before bookings, so a device that is both in play and booked reports the play. The
// ignored ids keep a record being changed from clashing with itself: undoFinish passes the leg it
// is about to reopen.
void ShopStore::checkAvailability(std::string_view deviceId, TimePoint from, std::optional<TimePoint> to,
                                  std::string_view ignoredBooking, std::string_view ignoredLeg,
                                  bool reservation) const {
    const RecordPtr device = find(deviceId);
    // Play put on a record that is not a device would break every reader of the leg.
    if (!device || !isKind(*device, kinds::device) || isDeleted(*device) || flag(*device, "maintenance"))
        throw StateError(std::string(kDeviceUnavailable));
    // Play without an end therefore clashes with a pending booking hours ahead, because its span
    // reaches past that booking's start.
    const TimePoint until = to ? *to : openEndedLimit();
    const std::string deviceName = text(*device, "name");

    for (const std::size_t position : m_indexes.runningLegs()) {
        const Json& leg = *m_items->recordAt(position);
        // An empty ignoredLeg means that no leg is left out; without that test, a leg whose id
        // reads as empty would be skipped.
        if (text(leg, "device") != deviceId || (!ignoredLeg.empty() && text(leg, "id") == ignoredLeg))
            continue;
        // A booking may sit after a timed leg; play never shares a device with play.
        const bool conflict = !reservation || !has(leg, "end") ||
                              spansOverlap(from, until, date(text(leg, "start")), date(text(leg, "end")));
        // For a leg from 18:00 to 19:00, a reservation from 19:00 passes and one from 18:30 is
        // refused. Play is refused in both cases, as is a reservation against a leg without an
        // end.
        if (conflict)
            throw StateError(busyDeviceMessage(deviceName));
    }

    // Bookings bind play and reservations alike: one at 20:00 stops play from 19:00 to 20:30 but
    // allows it to end at 20:00.
    for (const std::size_t position : m_indexes.pendingBookings()) {
        const Json& booking = *m_items->recordAt(position);
        if ((!ignoredBooking.empty() && text(booking, "id") == ignoredBooking) ||
            !bookingHoldsDevice(booking, deviceId))
            continue;
        if (spansOverlap(from, until, date(text(booking, "start")), date(text(booking, "end"))))
            throw StateError(bookingConflictMessage(text(booking, "name"), deviceName));
    }
}

std::optional<TimePoint> nextBookingFor(const ShopStore& store, std::string_view deviceId) {
    const TimePoint now = store.clock().now();
    const Json* next = nullptr;
    std::string nextStart;
    const std::vector<RecordPtr> bookings = store.pendingBookings();
    for (const RecordPtr& pending : bookings) {
        const Json& booking = *pending;
        if (!bookingHoldsDevice(booking, deviceId))
            continue;
        std::string start = text(booking, "start");
        // A booking that starts now or earlier is passed over. The earliest is kept by comparing
        // start texts, which needs them in one format.
        if (date(start) > now && (!next || start < nextStart)) {
            next = &booking;
            nextStart = std::move(start);
        }
    }
    if (!next)
        return std::nullopt;
    return date(nextStart);
}

std::optional<std::int64_t> availableMinutesFor(const ShopStore& store, std::string_view deviceId) {
    const std::optional<TimePoint> next = nextBookingFor(store, deviceId);
    if (!next)
        return std::nullopt;
    // The clock is read again after the search, so the booking may have come due in between; the
    // clamp below turns a negative result into 0. Part minutes are dropped: 29 min 59 s gives 29.
    const std::int64_t minutes = std::chrono::duration_cast<std::chrono::minutes>(*next - store.clock().now()).count();
    return std::clamp<std::int64_t>(minutes, 0, 1'000'000);
}

} // namespace korvanta
