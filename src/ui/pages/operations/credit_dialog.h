#pragma once

#include "ui/dialogs/standard_dialog.h"

namespace korvanta::ui {

class SelectField;
class ShopAppState;
class TextField;

// Tops up a customer's prepaid play time: a customer and a number of hours (decimals allowed),
// stored as whole minutes.
class CreditDialog : public StandardDialog {
    Q_OBJECT

public:
    // Opens the dialog, or, when the shop has no customer yet, tells the cashier to add one first
    // and opens nothing. Returns the dialog, or null.
    static CreditDialog* openFor(ShopAppState& state);

    SelectField* customerInput() const { return m_customer; }
    TextField* hoursInput() const { return m_hours; }

    // The hours typed as whole minutes, halves away from zero; 0 for text that is not a number.
    static std::int64_t typedMinutes(const QString& hours);

private:
    explicit CreditDialog(ShopAppState& state);

    ShopAppState& m_app;
    QString m_chosenCustomer;
    SelectField* m_customer;
    TextField* m_hours;
};

} // namespace korvanta::ui
