#include "ui/widgets/state_colour.h"

#include "domain/device_state.h"
#include "ui/theme/theme.h"

namespace korvanta::ui {

QColor stateColour(std::string_view state) {
    using theme::Role;
    switch (stateColor(state)) {
    case StateColor::free:
        return theme::color(Role::Accent);
    case StateColor::busy:
        return theme::color(Role::Info);
    case StateColor::nearEnd:
        return theme::color(Role::Warning);
    case StateColor::timeUp:
        return theme::color(Role::Danger);
    case StateColor::reserved:
        return theme::color(Role::Booked);
    case StateColor::outOfService:
        return theme::color(Role::Muted);
    }
    return theme::color(Role::Accent);
}

} // namespace korvanta::ui
