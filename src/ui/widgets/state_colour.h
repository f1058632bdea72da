#pragma once

#include <QColor>

#include <string_view>

namespace korvanta::ui {

// The theme's colour for one of the six device-state texts.
QColor stateColour(std::string_view state);

} // namespace korvanta::ui
