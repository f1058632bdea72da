#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <string>

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class ChipRow;
class ShopAppState;
class TextField;

// More time for a timed leg: minutes added to its planned end (chips for the usual amounts, or
// typed), or, to set the time, the leg's whole length from its start. The store checks the
// bookings of the device and records who changed the time.
class ExtendDialog : public StandardDialog {
    Q_OBJECT

public:
    ExtendDialog(ShopAppState& state, const Json& leg, bool edit);

    bool isEdit() const { return m_edit; }
    ChipRow* minuteChips() const { return m_chips; }
    TextField* minutesInput() const { return m_minutes; }

private:
    Completion save();

    ShopStore& m_store;
    std::string m_legId;
    bool m_edit;
    ChipRow* m_chips = nullptr;
    TextField* m_minutes;
};

} // namespace korvanta::ui
