#pragma once

#include "ui/dialogs/standard_dialog.h"

namespace korvanta::ui {

class ShopAppState;
class TextField;

// Saves a customer: name, phone and notes. Saving with the phone of a registered customer updates
// that customer (their prepaid minutes stay), so the dialog always starts empty.
class CustomerDialog : public StandardDialog {
    Q_OBJECT

public:
    explicit CustomerDialog(ShopAppState& state);

    TextField* nameInput() const { return m_name; }
    TextField* phoneInput() const { return m_phone; }
    TextField* notesInput() const { return m_notes; }

private:
    ShopAppState& m_app;
    TextField* m_name;
    TextField* m_phone;
    TextField* m_notes;
};

} // namespace korvanta::ui
