#pragma once

#include "ui/dialogs/standard_dialog.h"

#include <QString>

#include <cstdint>

class QPushButton;

namespace korvanta::ui {

class SelectField;
class ShopAppState;
class SwitchRow;
class TextField;

// The shop's name, currency, billing, rounding, warning and alert sound, read from the settings
// when the dialog opens and saved together as one change. The test-alert button works on the
// stored settings, not on the choices not yet saved.
class ShopSettingsDialog : public StandardDialog {
    Q_OBJECT

public:
    explicit ShopSettingsDialog(ShopAppState& state);

    TextField* shopInput() const { return m_shop; }
    TextField* currencyInput() const { return m_currency; }
    SelectField* billingInput() const { return m_billing; }
    SelectField* roundingInput() const { return m_rounding; }
    SelectField* warningInput() const { return m_warning; }
    SwitchRow* soundSwitch() const { return m_sound; }
    QPushButton* testAlertButton() const { return m_test; }

private:
    Completion save();
    void testAlert();

    ShopAppState& m_app;
    QString m_billingChoice;
    std::int64_t m_roundingChoice = 1;
    std::int64_t m_warningChoice = 10;
    TextField* m_shop = nullptr;
    TextField* m_currency = nullptr;
    SelectField* m_billing = nullptr;
    SelectField* m_rounding = nullptr;
    SelectField* m_warning = nullptr;
    SwitchRow* m_sound = nullptr;
    QPushButton* m_test = nullptr;
};

} // namespace korvanta::ui
