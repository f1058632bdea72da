// Bookings: making one (with the devices chosen or picked by the store), moving its slot, setting its status.
// Picking and the final availability checks run inside the same change, so two bookings made one after
// the other can never both take the same free device for overlapping slots.
#include "core/ids.h"
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/billing/availability.h"
#include "domain/front_desk/front_desk_texts.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

#include <chrono>
#include <optional>

namespace korvanta {
namespace {

// A booking made from a dialog opened a moment ago may start just before now.
constexpr auto kStartGrace = std::chrono::seconds(60);
constexpr std::string_view kIncompleteBooking = "أكمل بيانات الحجز واختر موعدًا قادمًا وعدد لاعبين مناسبًا";
constexpr std::string_view kBadReschedule = "الحجز أو الموعد الجديد غير صالح";

// Where a slot of that many minutes ends, or none when the end falls outside the years a stamp can
// write: a booking ending in the year 10000 could never be read back, and every availability check
// of its devices would fail on it.
std::optional<TimePoint> slotEnd(TimePoint start, std::int64_t minutes) {
    static const TimePoint first = date("0000-01-01T00:00:00Z");
    static const TimePoint last = date("9999-12-31T23:59:59.999999Z");
    using std::chrono::duration_cast;
    if (start < first || start > last || minutes < -duration_cast<std::chrono::minutes>(start - first).count() ||
        minutes > duration_cast<std::chrono::minutes>(last - start).count())
        return std::nullopt;
    return start + std::chrono::minutes(minutes);
}

std::string nameOf(const RecordPtr& record) {
    return record ? text(*record, "name") : std::string();
}

const Json* pendingBooking(const WorkingCopy& records, const std::string& id) {
    const Json* booking = records.find(id);
    return booking && isKind(*booking, kinds::booking) && isPending(*booking) ? booking : nullptr;
}

} // namespace

Completion ShopStore::book(BookingRequest request) {
    std::string action = "حجز جديد باسم " + request.name;
    return _mutate("book", std::move(action), [this, request = std::move(request)](WorkingCopy& records) {
        const TimePoint now = m_clock.now();
        const std::optional<TimePoint> slot = slotEnd(request.start, request.minutes);
        if (!slot)
            throw StateError(std::string(kIncompleteBooking));
        const TimePoint end = *slot;
        std::vector<std::string> devices = request.devices;
        if (request.deviceCount) {
            const std::vector<RecordPtr> candidates = all(kinds::device);
            const std::int64_t wanted = *request.deviceCount;
            if (wanted < 1 || wanted > static_cast<std::int64_t>(candidates.size()))
                throw StateError("عدد الأجهزة المطلوبة غير متاح");
            devices.clear();
            for (const RecordPtr& device : candidates) {
                const std::string id = text(*device, "id");
                try {
                    checkAvailability(id, request.start, end, {}, {}, true);
                } catch (const StateError&) {
                    continue; // busy, booked or out of service for the slot: the next one may be free
                }
                devices.push_back(id);
                if (static_cast<std::int64_t>(devices.size()) == wanted)
                    break;
            }
            if (static_cast<std::int64_t>(devices.size()) < wanted)
                throw StateError("لا توجد أجهزة كافية لهذا الموعد؛ اختر مدة أو موعدًا آخر");
        }

        const std::string name = trimBlanks(request.name);
        if (name.empty() || devices.empty() || request.minutes <= 0 ||
            request.players < static_cast<std::int64_t>(devices.size()) || request.start < now - kStartGrace)
            throw StateError(std::string(kIncompleteBooking));
        for (const std::string& deviceId : devices)
            checkAvailability(deviceId, request.start, end, {}, {}, true);

        const std::string id = newId(now);
        records.put(id, Json{{"id", id},
                             {"kind", kinds::booking},
                             {"name", name},
                             {"phone", trimBlanks(request.phone)},
                             {"devices", devices},
                             {"autoAssigned", request.deviceCount.has_value()},
                             {"start", stamp(request.start)},
                             {"end", stamp(end)},
                             {"players", request.players},
                             {"isGroup", request.isGroup || devices.size() >= 2},
                             {"status", "قادم"},
                             {"notes", request.notes},
                             {"createdBy", text(*currentUser(), "name")}});
    });
}

Completion ShopStore::rescheduleBooking(std::string bookingId, TimePoint start, std::int64_t minutes) {
    std::string action = "تعديل موعد حجز " + nameOf(find(bookingId));
    auto mutator = [this, bookingId = std::move(bookingId), start, minutes](WorkingCopy& records) {
        const Json* booking = pendingBooking(records, bookingId);
        const std::optional<TimePoint> end = slotEnd(start, minutes);
        if (!booking || minutes <= 0 || start < m_clock.now() || !end)
            throw StateError(std::string(kBadReschedule));
        if (const auto devices = booking->find("devices"); devices != booking->end() && devices->is_array())
            for (const Json& deviceId : *devices)
                if (deviceId.is_string())
                    checkAvailability(deviceId.get<std::string>(), start, *end, bookingId, {}, true);
        Json& moved = *records.edit(bookingId);
        moved["start"] = stamp(start);
        moved["end"] = stamp(*end);
    };
    return _mutate("book", std::move(action), std::move(mutator));
}

Completion ShopStore::bookingStatus(std::string bookingId, std::string status) {
    std::string action = "تحديث حجز " + nameOf(find(bookingId)) + " إلى " + status;
    std::string permission = status == kBookingCancelled ? "cancel" : "book";
    auto mutator = [bookingId = std::move(bookingId), status](WorkingCopy& records) {
        if (!pendingBooking(records, bookingId) || !isOneOf(kBookingStatusChoices, status))
            throw StateError("لا يمكن تغيير حالة هذا الحجز");
        (*records.edit(bookingId))["status"] = status;
    };
    return _mutate(std::move(permission), std::move(action), std::move(mutator));
}

} // namespace korvanta
