#pragma once

#include <QString>

#include <cstdint>

namespace korvanta::ui {

// A length typed in minutes, as the booking operations take it: what is not a whole number goes
// to the store as 0, which the store refuses with its own sentence.
inline std::int64_t typedMinutes(const QString& typed) {
    bool whole = false;
    const qlonglong minutes = typed.trimmed().toLongLong(&whole);
    return whole ? std::int64_t(minutes) : 0;
}

} // namespace korvanta::ui
