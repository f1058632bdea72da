#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace korvanta::ui {

class AccountActions;
class ShopAppState;
class TextField;

// The whole window while nobody is logged in: a centred card that logs in with an account of
// this machine or creates the shop account. The mode, busy flag and error live in the shell
// state; the inputs live here, in the one login screen of the window, so they survive redraws
// and keep what was typed after a failure (the password included).
class LoginScreen : public QWidget {
    Q_OBJECT

public:
    // Without actions (not wired yet) the main button stays disabled.
    LoginScreen(ShopAppState& state, AccountActions* actions, QWidget* parent = nullptr);

    // Redraws the texts for the present state.
    void refresh();
    // Pressing the main button.
    void submit();
    // Switching the mode (the two-part switch).
    void chooseMode(bool creating);

    TextField* shopNameInput() const { return m_shopName; }
    TextField* ownerNameInput() const { return m_ownerName; }
    TextField* usernameInput() const { return m_username; }
    TextField* passwordInput() const { return m_password; }

private:
    bool accountsExist() const;

    ShopAppState& m_state;
    AccountActions* m_actions;
    QLabel* m_heading;
    QLabel* m_hint;
    QPushButton* m_loginMode;
    QPushButton* m_createMode;
    TextField* m_shopName;
    TextField* m_ownerName;
    TextField* m_username;
    TextField* m_password;
    QLabel* m_error;
    QWidget* m_errorGap;
    QPushButton* m_submit;
};

} // namespace korvanta::ui
