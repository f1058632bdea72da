#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

class QLabel;
class QPushButton;

namespace korvanta::ui {

class ShopAppState;
class SwitchRow;
class TextField;

// The shop's identity and default prices: the logo (picked from a file, scaled to 192 pixels wide
// off the window's thread), the 24-hour clock, the device types and the default hourly price of
// each type (and of its VIP form). Nothing is stored until the dialog is saved; then the four
// fields are saved together, or a bare refusal shows and nothing changes.
class IdentityDialog : public StandardDialog {
    Q_OBJECT

public:
    static constexpr int kLogoWidth = 192;
    static constexpr qint64 kLogoMaxBytes = 5 * 1024 * 1024;

    explicit IdentityDialog(ShopAppState& state);

    TextField* typesInput() const { return m_types; }
    TextField* pricesInput() const { return m_prices; }
    SwitchRow* clockSwitch() const { return m_time24; }
    QPushButton* chooseLogoButton() const { return m_choose; }
    QPushButton* removeLogoButton() const { return m_remove; }
    QLabel* logoPreview() const { return m_preview; }
    // The logo as it will be saved: Base64 PNG text, or null.
    const Json& logo() const { return m_logo; }

private:
    void chooseLogo();
    void setLogo(Json logo);
    Completion save();

    ShopAppState& m_app;
    Json m_logo;
    QLabel* m_preview = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_remove = nullptr;
    SwitchRow* m_time24 = nullptr;
    TextField* m_types = nullptr;
    TextField* m_prices = nullptr;
};

} // namespace korvanta::ui
