#include "ui/widgets/state_colour.h"

#include "domain/billing/device_state.h"
#include "ui/theme/theme.h"

namespace korvanta::ui {

theme::Tone stateTone(std::string_view state) {
    using theme::Tone;
    switch (stateColor(state)) {
    case StateColor::free:
        return Tone::Accent;
    case StateColor::busy:
        return Tone::Info;
    case StateColor::nearEnd:
        return Tone::Warning;
    case StateColor::timeUp:
        return Tone::Danger;
    case StateColor::reserved:
        return Tone::Booked;
    case StateColor::outOfService:
        return Tone::Muted;
    }
    return Tone::Accent;
}

QColor stateColour(std::string_view state) {
    return theme::color(theme::roleOf(stateTone(state)));
}

} // namespace korvanta::ui
