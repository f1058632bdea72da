#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <string>

namespace korvanta::ui {

class LegTimeRow;
class ShopAppState;
class TextField;

// Corrects a finished leg: its start and end (local times, picked as a date and then a time), the
// amount it is billed at in currency units, and the reason. The amount starts as the leg's present
// cost. Text that is not a number is refused here; everything else is the store's to judge.
class CorrectLegDialog : public StandardDialog {
    Q_OBJECT

public:
    CorrectLegDialog(ShopAppState& state, const Json& leg);

    LegTimeRow* startRow() const { return m_start; }
    LegTimeRow* endRow() const { return m_end; }
    TextField* amountInput() const { return m_amount; }
    TextField* reasonInput() const { return m_reason; }

private:
    Completion save();

    ShopAppState& m_app;
    std::string m_legId;
    LegTimeRow* m_start;
    LegTimeRow* m_end;
    TextField* m_amount;
    TextField* m_reason;
};

} // namespace korvanta::ui
