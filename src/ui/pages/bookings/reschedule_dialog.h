#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

namespace korvanta::ui {

class BookingStartButton;
class ShopAppState;
class TextField;

// Moves a pending booking: a new start (date, then time) and a new length in minutes. The store
// checks the new slot against everything else on the booking's devices, ignoring the booking itself.
class RescheduleDialog : public StandardDialog {
    Q_OBJECT

public:
    RescheduleDialog(ShopAppState& state, RecordPtr booking);

    BookingStartButton* startButton() const { return m_start; }
    TextField* minutesInput() const { return m_minutes; }

private:
    Completion save();

    ShopAppState& m_app;
    RecordPtr m_booking;
    BookingStartButton* m_start;
    TextField* m_minutes;
};

} // namespace korvanta::ui
