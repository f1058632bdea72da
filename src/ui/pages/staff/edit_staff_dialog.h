#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

namespace korvanta::ui {

class ShopAppState;
class TextField;

// Changes a staff account's name and user name, and its password when a new one is typed (left
// empty, the old one stays). Works on every account, the owner's included.
class EditStaffDialog : public StandardDialog {
    Q_OBJECT

public:
    EditStaffDialog(ShopAppState& state, RecordPtr member);

    TextField* nameInput() const { return m_name; }
    TextField* usernameInput() const { return m_username; }
    TextField* passwordInput() const { return m_password; }

private:
    ShopAppState& m_app;
    RecordPtr m_member;
    TextField* m_name;
    TextField* m_username;
    TextField* m_password;
};

} // namespace korvanta::ui
