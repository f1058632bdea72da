#pragma once

#include "domain/alerts/session_alert_check.h"

#include <QObject>
#include <QPointer>

namespace korvanta {
class SessionNotifications;
}

namespace korvanta::ui {

class SessionEndDialog;
class ShopAppState;

// Shows on the window what the once-a-second check of the shop finds: a short message for a
// session about to end and for a free device a waiting customer can take, and for a session whose
// time is up the end notification (with its alarm, when the shop wants sound) and a dialog that
// stays until somebody confirms it, one ended session after the other. Without a working alert
// service the messages and dialogs still appear, silently. Lives as long as the window.
class SessionAlertsPresenter : public QObject {
    Q_OBJECT

public:
    // notifications may be null: the program then runs without system notifications.
    SessionAlertsPresenter(ShopAppState& state, SessionNotifications* notifications);

    // One second's work: run the check and show what it found.
    void tick();
    // Silences a ringing alarm and withdraws the notifications of sessions already over.
    void acknowledge();

    const SessionAlertCheck& check() const { return m_check; }
    SessionEndDialog* openDialog() const;

private:
    void showNextEndDialog();
    void askForPermissionOnce();

    ShopAppState& m_state;
    SessionNotifications* m_notifications;
    SessionAlertCheck m_check;
    QPointer<SessionEndDialog> m_dialog;
    bool m_permissionChecked = false;
};

} // namespace korvanta::ui
