/*
 * Maps a device-state text to a colour in steps: stateColourOf sorts the text into a StateColour,
 * stateTone turns that into a tone, and stateColour looks up the theme role of the tone.
 */
#include "ui/widgets/state_colour.h"

#include "domain/billing/device_state.h"
#include "ui/theme/theme.h"

namespace korvanta::ui {

theme::Tone stateTone(std::string_view state) {
    using theme::Tone;
    // Without a default label, compilers can warn when a new StateColour has no case here.
    switch (stateColourOf(state)) {
    case StateColour::free:
        return Tone::Accent;
    case StateColour::busy:
        return Tone::Info;
    case StateColour::nearEnd:
        return Tone::Warning;
    case StateColour::timeUp:
        return Tone::Danger;
    case StateColour::reserved:
        return Tone::Booked;
    case StateColour::outOfService:
        return Tone::Muted;
    }
    return Tone::Accent;
}

QColor stateColour(std::string_view state) {
    return theme::colour(theme::roleOf(stateTone(state)));
}

} // namespace korvanta::ui
