#pragma once

#include "core/json.h"
#include "core/record.h"

#include <QString>

#include <string_view>

namespace korvanta::ui {

// A text field of a record as the window shows it; empty when the field is missing.
inline QString recordText(const Json& record, std::string_view key) {
    return QString::fromStdString(text(record, key));
}

} // namespace korvanta::ui
