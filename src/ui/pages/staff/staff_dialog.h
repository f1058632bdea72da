#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <string>
#include <utility>
#include <vector>

namespace korvanta::ui {

class SelectField;
class ShopAppState;
class TextField;
class TickRow;

// Adds a staff member (name, user name, password, role) with what they may do, or changes the
// permissions of an existing member. The ticks start from the member's permissions, or for a new
// member from the usual counter set; ticking adds a key at the end, unticking removes it.
class StaffDialog : public StandardDialog {
    Q_OBJECT

public:
    StaffDialog(ShopAppState& state, RecordPtr member = nullptr);

    TextField* nameInput() const { return m_name; }
    TextField* usernameInput() const { return m_username; }
    TextField* passwordInput() const { return m_password; }
    SelectField* roleInput() const { return m_role; }
    TickRow* permissionTick(const std::string& key) const;
    const std::vector<std::string>& permissions() const { return m_permissions; }

private:
    void tick(const std::string& key, bool ticked);
    Completion save();

    ShopAppState& m_app;
    RecordPtr m_member; // none for a new member
    QString m_chosenRole = QStringLiteral("Employee");
    std::vector<std::string> m_permissions; // the working set, in the order ticked
    TextField* m_name = nullptr;
    TextField* m_username = nullptr;
    TextField* m_password = nullptr;
    SelectField* m_role = nullptr;
    std::vector<std::pair<std::string, TickRow*>> m_ticks;
};

} // namespace korvanta::ui
