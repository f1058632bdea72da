/*
 * Turns the findings of a repeated check into what the user sees and hears: toasts, system
 * notifications and one dialog at a time. Each tick runs the check first, then shows its messages,
 * then tries to open the next end dialog. Ended sessions wait in the check until no dialog is
 * open, and closing one dialog opens the next without waiting for another tick. The notification
 * service is optional, and the parts that use it are skipped when it is null.
 */
#include "ui/shell/session_alerts_presenter.h"

#include "core/record.h"
#include "domain/alerts/alert_schedule.h"
#include "services/alerts/session_end_dialog_text.h"
#include "services/alerts/session_notifications.h"
#include "ui/dialogs/session_end_dialog.h"
#include "ui/shell/shop_app_state.h"

#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

// The state is the QObject parent, so it deletes the presenter along with itself.
SessionAlertsPresenter::SessionAlertsPresenter(ShopAppState& state, SessionNotifications* notifications)
    : QObject(&state), m_state(state), m_notifications(notifications) {}

void SessionAlertsPresenter::tick() {
    ShopStore& store = m_state.store();
    const AlertTick found = m_check.tick(store, store.clock().now());
    for (const std::string& message : found.toasts)
        m_state.toast(QString::fromStdString(message));
    if (m_notifications) {
        // The setting is read afresh on each tick, so switching the sound off takes effect with
        // the next ended session.
        const bool sound = alertSoundOn(*store.settings());
        for (const Json& leg : found.endedLegs)
            m_notifications->showSessionEnded(leg, sound);
    }
    // Called even when this tick found nothing new: an alert held back earlier, for lack of a
    // window, gets its turn here.
    showNextEndDialog();
    askForPermissionOnce();
}

SessionEndDialog* SessionAlertsPresenter::openDialog() const {
    return m_dialog;
}

void SessionAlertsPresenter::acknowledge() {
    if (m_notifications)
        m_notifications->acknowledgeDueAlarms(m_state.store());
}

// Both tests come before takeNextEndAlert(), so no alert is taken while it could not be shown.
void SessionAlertsPresenter::showNextEndDialog() {
    if (m_dialog || !m_state.window())
        return;
    const std::optional<Json> leg = m_check.takeNextEndAlert();
    if (!leg)
        return;
    const SessionEndDialogText words = sessionEndDialogText(*leg, flag(*m_state.store().settings(), "time24"));
    auto* dialog = new SessionEndDialog(m_state.window(), words.title, words.deviceName, words.message, words.button);
    // The dialog frees itself when closed; m_dialog is a QPointer and turns null by itself at that
    // point.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;
    connect(dialog, &SessionEndDialog::acknowledged, this, &SessionAlertsPresenter::acknowledge);
    // Closing only schedules the deletion, so m_dialog is still set here. It has to be cleared
    // before the next call, which would otherwise return at its first test.
    connect(dialog, &QDialog::finished, this, [this] {
        m_check.endDialogClosed();
        m_dialog.clear();
        showNextEndDialog(); // sessions that ended together come one after the other
    });
    // Returns at once, so the ticks go on while the dialog waits for an answer.
    dialog->open();
}

// Once per run, when the service is ready and somebody works the counter: where the platform asks
// the user before a program may notify, this is the moment to ask.
void SessionAlertsPresenter::askForPermissionOnce() {
    // As long as one of these conditions is missing the flag stays unset, and the next tick tries
    // again.
    if (m_permissionChecked || !m_notifications || !m_notifications->ready() || !m_state.store().isLoggedIn())
        return;
    // Set before the question opens; otherwise the tick one second later would open a second one.
    m_permissionChecked = true;
    if (m_notifications->permissionsGranted())
        return;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(QStringLiteral("سيُفعّل Windows تنبيهات انتهاء الجلسات حتى عند إغلاق نافذة التطبيق."), body);
    text->setWordWrap(true);
    column->addWidget(text);
    SessionNotifications* notifications = m_notifications;
    ShopStore* store = &m_state.store();
    m_state.modal(QStringLiteral("تنبيهات جلسات اللعب"),
                  QStringLiteral("فعّل الإشعارات لتنبيهك عند اقتراب انتهاء الجلسة وعند انتهائها."), body,
                  QStringLiteral("تفعيل التنبيهات"), [notifications, store] {
                      // Settled only when the whole chain has ended: a failed request passes on
                      // its failure and skips the rescheduling, otherwise the result of
                      // rescheduling counts. The callbacks hold plain pointers to the service and
                      // the store, so both must outlive a pending request.
                      Completion done;
                      notifications->requestPermissions().then([notifications, store, done](const Completion& asked) {
                          if (asked.failed())
                              return done.settleLike(asked);
                          notifications->reschedule(*store).then(
                              [done](const Completion& rescheduled) { done.settleLike(rescheduled); });
                      });
                      return done;
                  });
}

} // namespace korvanta::ui
