#pragma once

#include "ui/dialogs/standard_dialog.h"

#include <cstdint>

class QLabel;

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class ShopAppState;
class SwitchRow;
class TextField;

// A calculator for sharing a bill: equal shares for a number of people (the hundredths left over
// named, so nobody is charged twice), or amounts typed by hand against what is still owed. It
// changes nothing in the shop.
class SplitDialog : public StandardDialog {
    Q_OBJECT

public:
    SplitDialog(ShopAppState& state, std::int64_t amount);

    SwitchRow* manualSwitch() const { return m_manual; }
    TextField* peopleInput() const { return m_people; }
    TextField* amountsInput() const { return m_amounts; }
    QLabel* result() const { return m_result; }

    // The amounts typed by hand, in hundredths: pieces between commas (Latin or Arabic) read as
    // decimal currency units, a piece that is not a number as 0.
    static std::int64_t sumOfTyped(const QString& amounts);

private:
    void redraw();

    ShopStore& m_store;
    std::int64_t m_amount;
    SwitchRow* m_manual;
    TextField* m_people;
    TextField* m_amounts;
    QLabel* m_result;
};

} // namespace korvanta::ui
