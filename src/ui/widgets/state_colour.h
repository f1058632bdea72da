#pragma once

#include "ui/theme/theme.h"

#include <QColor>

#include <string_view>

namespace korvanta::ui {

// The theme's tone and colour for one of the six device-state texts; any other text gets those of
// a free device.
theme::Tone stateTone(std::string_view state);
QColor stateColour(std::string_view state);

} // namespace korvanta::ui
