/*
 * Checks a whole record map before it is used as live data, stopping at the first problem by
 * throwing. One Validator sees every record in turn: check confirms identity and kind, passes the
 * record to the rule for its kind, and then checks its pictures. References are looked up in the
 * full map, so a record may point to one that comes later. The set of running devices carries over
 * from record to record, which is how conflicts between two legs are found.
 */
#include "domain/accounts/record_validation.h"

#include "core/base64.h"
#include "core/format_error.h"
#include "core/record.h"
#include "core/stamp.h"
#include "core/unicode_text.h"
#include "domain/record_kinds.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_set>

namespace korvanta {
namespace {

// A member that is present and not null.
const Json* member(const Json& record, std::string_view key) {
    const auto it = record.find(key);
    return it == record.end() || it->is_null() ? nullptr : &*it;
}

// A whole number written as one (5.0 is not); unsigned values beyond the signed range are clamped.
std::optional<std::int64_t> integer(const Json* value) {
    if (!value)
        return std::nullopt;
    // Must come before the is_number_integer test, which is also true for unsigned values; a value
    // above the signed maximum would otherwise turn negative and fail a minimum check.
    if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        return unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(unsignedValue);
    }
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    return std::nullopt;
}

// A missing, null or non-integer value fails, so callers with an optional field test for its
// presence first.
bool integerAtLeast(const Json* value, std::int64_t minimum) {
    const auto number = integer(value);
    return number && *number >= minimum;
}

std::optional<TimePoint> dateTime(const Json* value) {
    if (!value || !value->is_string())
        return std::nullopt;
    return tryDate(value->get_ref<const std::string&>());
}

void requireDateTime(const Json* value) {
    if (!dateTime(value))
        throw FormatError(std::string(kBadDateFormat));
}

// Holds the state of one validation run and is not meant for a second one, since devices already
// seen as running would be reported again.
class Validator {
public:
    explicit Validator(const RecordMap& records) : m_records(records) {}

    // The record must be an object whose "id" equals its key in the map. Kinds other than the four
    // below pass with just the identity and picture checks.
    void check(const std::string& id, const Json& record) {
        const Json* recordId = record.is_object() ? member(record, "id") : nullptr;
        const Json* kindValue = record.is_object() ? member(record, "kind") : nullptr;
        if (!recordId || !recordId->is_string() || recordId->get_ref<const std::string&>() != id || !kindValue ||
            !kindValue->is_string())
            throw StateError(std::string(kBadRecordId));
        const std::string& kind = kindValue->get_ref<const std::string&>();
        if (kind == "leg")
            checkLeg(record);
        else if (kind == "product")
            checkProduct(record);
        else if (kind == "order")
            checkOrder(record);
        else if (kind == "booking")
            checkBooking(record);
        checkPictures(record);
    }

private:
    // True when value is a string holding the id of a record of that kind in the same map. Whether
    // the target is deleted is not considered here.
    bool names(const Json* value, std::string_view kind) const {
        if (!value || !value->is_string())
            return false;
        const RecordPtr target = m_records.find(value->get_ref<const std::string&>());
        return target && isKind(*target, kind);
    }

    void checkLeg(const Json& leg) {
        requireDateTime(member(leg, "start"));
        // Both times are optional: absent or null is accepted, but a value that is present must
        // parse.
        for (const char* key : {"end", "closed"})
            if (const Json* value = member(leg, key))
                requireDateTime(value);
        // The rate is required and may be 0; the total may be missing but not negative.
        const Json* total = member(leg, "total");
        if (!names(member(leg, "device"), "device") || !names(member(leg, "group"), "session") ||
            !integerAtLeast(member(leg, "rate"), 0) || (total && !integerAtLeast(total, 0)))
            throw StateError(std::string(kBadLeg));
        // A leg that is neither deleted nor closed counts as running, and insert reports false
        // when its device already has one. The at() call relies on the device check above having
        // passed.
        if (!isDeleted(leg) && !has(leg, "closed") &&
            !m_runningDevices.insert(leg.at("device").get<std::string>()).second)
            throw StateError(std::string(kTwoRunningLegs));
    }

    void checkProduct(const Json& product) {
        const Json* name = member(product, "name");
        if (!integerAtLeast(member(product, "price"), 1) || !name || !name->is_string())
            throw StateError(std::string(kBadProduct));
    }

    // Group and product must exist with the right kinds, the unit price starts at 1, and quantity
    // runs from 1 to 999, so 0 and 1000 are both refused.
    void checkOrder(const Json& order) {
        const auto quantity = integer(member(order, "quantity"));
        if (!names(member(order, "group"), "session") || !names(member(order, "product"), "product") ||
            !integerAtLeast(member(order, "unitPrice"), 1) || !quantity || *quantity < 1 || *quantity > 999)
            throw StateError(std::string(kBadOrder));
    }

    // Unlike in checkLeg, an unreadable time here gives kBadBooking as a StateError. The end must
    // be strictly after the start, and each listed device must exist; an empty list passes.
    void checkBooking(const Json& booking) {
        const auto start = dateTime(member(booking, "start"));
        const auto end = dateTime(member(booking, "end"));
        const Json* devices = member(booking, "devices");
        bool valid = start && end && *start < *end && devices && devices->is_array();
        if (valid)
            for (const Json& device : *devices)
                valid = valid && names(&device, "device");
        if (!valid)
            throw StateError(std::string(kBadBooking));
    }

    static void checkPictures(const Json& record) {
        for (const char* key : {"image", "logo"}) {
            const Json* picture = member(record, key);
            if (!picture)
                continue;
            // The limit counts characters of the encoded text, not bytes of the picture: 500000
            // pass, 500001 do not. The type test must come first because get_ref throws on a value
            // that is not a string.
            if (!picture->is_string() || characterCount(picture->get_ref<const std::string&>()) > kMaxImageCharacters)
                throw StateError(std::string(kBadImage));
            if (!isBase64(picture->get_ref<const std::string&>()))
                throw FormatError(std::string(kBadImageEncoding));
        }
    }

    // Held by reference, so the map must outlive the validator.
    const RecordMap& m_records;
    std::unordered_set<std::string> m_runningDevices;
};

} // namespace

void validateRecords(const RecordMap& records) {
    Validator validator(records);
    records.forEach([&](const std::string& id, const RecordPtr& record) { validator.check(id, *record); });
}

} // namespace korvanta
