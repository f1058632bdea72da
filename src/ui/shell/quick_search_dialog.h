#pragma once

#include "ui/dialogs/standard_dialog.h"

namespace korvanta::ui {

class ShopAppState;
class TextField;

// The search of the narrow layout: one field, opened with the present search text; showing the
// results sets the search to what was typed, blanks around it trimmed.
class QuickSearchDialog : public StandardDialog {
    Q_OBJECT

public:
    explicit QuickSearchDialog(ShopAppState& state);

    TextField* input() const { return m_input; }

private:
    TextField* m_input;
};

} // namespace korvanta::ui
