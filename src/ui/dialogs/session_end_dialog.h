#pragma once

#include "ui/dialogs/themed_dialog.h"

class QPushButton;

namespace korvanta::ui {

// The dialog that stays on the counter's screen when a session's time is up, until somebody
// confirms it with its one button: neither a click outside it nor Escape dismisses it, so an
// ended session cannot go unnoticed. The confirmation is signalled before the dialog closes.
class SessionEndDialog : public ThemedDialog {
    Q_OBJECT

public:
    SessionEndDialog(QWidget* window, const QString& title, const QString& deviceName, const QString& message,
                     const QString& button);

    QPushButton* acknowledgeButton() const { return m_acknowledge; }

    void reject() override; // only the button closes it

signals:
    void acknowledged();

private:
    QPushButton* m_acknowledge;
};

} // namespace korvanta::ui
