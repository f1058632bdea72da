#pragma once

#include "ui/dialogs/standard_dialog.h"

class QLabel;
class QPushButton;

namespace korvanta {
class OfflineBackup;
}

namespace korvanta::ui {

class ShopAppState;

// The one place the recovery key is shown: selectable, left to right, with a button that copies
// it. Saving confirms that the owner keeps the key outside this computer (which lets uploads go
// out); closing the dialog otherwise confirms nothing.
class RecoveryKeyDialog : public StandardDialog {
    Q_OBJECT

public:
    RecoveryKeyDialog(ShopAppState& state, OfflineBackup& backup);

    QLabel* keyLabel() const { return m_key; }
    QPushButton* copyButton() const { return m_copy; }

private:
    QLabel* m_key;
    QPushButton* m_copy;
};

} // namespace korvanta::ui
