#pragma once

#include "ui/dialogs/standard_dialog.h"

#include <string>

class QProgressBar;

namespace korvanta {
class OfflineBackup;
}

namespace korvanta::ui {

class ShopAppState;
class TextField;

// The last step of every restore: the warning, the recovery key (hidden as typed; filled in for a
// backup of this installation's own folder) and the button that replaces the shop's data. While
// the restore runs a progress bar moves and the window keeps painting. After a restore nobody is
// logged in: the window shows the login screen, and the dashboard after the next login.
class RestoreDialog : public StandardDialog {
    Q_OBJECT

public:
    // backupText: an encrypted backup or a plain snapshot, as read from its source.
    RestoreDialog(ShopAppState& state, OfflineBackup& backup, std::string backupText, const QString& key);

    TextField* keyInput() const { return m_key; }
    QProgressBar* progress() const { return m_progress; }

private:
    Completion restore();
    void showProgress();

    ShopAppState& m_app;
    OfflineBackup& m_backup;
    std::string m_text; // kept for another try after a refusal (a wrong key, say)
    TextField* m_key;
    QProgressBar* m_progress;
};

} // namespace korvanta::ui
