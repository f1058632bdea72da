#pragma once

#include "ui/dialogs/standard_dialog.h"

namespace korvanta::ui {

class SelectField;
class ShopAppState;
class TextField;

// Registers a new controller with its name or number, its status and notes. Controllers are
// changed afterwards only through the status chips of their cards.
class ControllerDialog : public StandardDialog {
    Q_OBJECT

public:
    explicit ControllerDialog(ShopAppState& state);

    TextField* nameInput() const { return m_name; }
    SelectField* statusInput() const { return m_status; }
    TextField* notesInput() const { return m_notes; }

private:
    ShopAppState& m_app;
    QString m_chosenStatus;
    TextField* m_name;
    SelectField* m_status;
    TextField* m_notes;
};

} // namespace korvanta::ui
