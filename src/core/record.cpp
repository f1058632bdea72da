/*
 * Reads single members of a JSON record by key, giving a fallback instead of an error. Lookups go
 * through one helper, so a record that is not an object, an absent key and a null all look alike;
 * the typed readers also fall back on a value of another type.
 */
#include "core/record.h"

#include <cmath>

namespace korvanta {
namespace {

// The pointer leads into the record itself, so it must not outlive the record or a change to it.
const Json* member(const Json& record, std::string_view key) {
    if (!record.is_object())
        return nullptr;
    const auto it = record.find(key);
    return it == record.end() || it->is_null() ? nullptr : &*it;
}

} // namespace

std::string text(const Json& record, std::string_view key, const std::string& fallback) {
    const Json* value = member(record, key);
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

std::string_view textView(const Json& record, std::string_view key) {
    const Json* value = member(record, key);
    // get_ref borrows the string stored in the record; a view of the copy that get returns would
    // dangle.
    return value && value->is_string() ? std::string_view(value->get_ref<const std::string&>()) : std::string_view();
}

std::int64_t integerOr(const Json& record, std::string_view key, std::int64_t fallback) {
    const Json* value = member(record, key);
    if (!value)
        return fallback;
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    if (value->is_number_unsigned())
        return static_cast<std::int64_t>(value->get<std::uint64_t>());
    if (value->is_number_float()) {
        const double real = value->get<double>();
        // Reals are cut towards zero, 2.9 to 2 and -2.9 to -2; NaN and infinities take the
        // fallback.
        if (std::isfinite(real))
            return static_cast<std::int64_t>(std::trunc(real));
    }
    return fallback;
}

bool flag(const Json& record, std::string_view key, bool fallback) {
    const Json* value = member(record, key);
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

bool isDeleted(const Json& record) {
    return flag(record, "deleted");
}

// True for a value of any type, false and empty text included.
bool has(const Json& record, std::string_view key) {
    return member(record, key) != nullptr;
}

} // namespace korvanta
