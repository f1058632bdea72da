/*
 * Asks for the recovery key and then replaces the shop's data with the backup text given to the
 * constructor. Return in the key field submits the dialog, and its action runs restore(), which
 * passes text and key to the OfflineBackup and returns a Completion that settles with the same
 * result. The progress bar follows restoring(), which showProgress() reads when the backup reports
 * a change and once more right after the start.
 */
#include "ui/pages/protection/restore_dialog.h"

#include "services/backup/offline_backup.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/text_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace korvanta::ui {

RestoreDialog::RestoreDialog(ShopAppState& state, OfflineBackup& backup, std::string backupText, const QString& key)
    : StandardDialog(state.window(), QStringLiteral("استعادة النسخة"),
                     QStringLiteral("ستستبدل بيانات المحل الحالية، وتُحفظ نسخة رجوع منها. بعد الاستعادة سجّل ببيانات "
                                    "المالك الموجودة في النسخة."),
                     nullptr, {QStringLiteral("استعادة واستبدال البيانات"), [this] { return restore(); }}),
      m_app(state), m_backup(backup), m_text(std::move(backupText)) {
    setObjectName(QStringLiteral("restoreDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_key = state.field(QStringLiteral("رمز استعادة النسخة (فارغ لملفات JSON القديمة)"),
                        QString::fromLatin1(icons::kVpnKey), 1, false, true);
    m_key->setObjectName(QStringLiteral("restoreKeyInput"));
    m_key->setText(key);
    column->addWidget(m_key);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("restoreProgress"));
    m_progress->setRange(0, 0); // how long a restore takes is not known: the bar just moves
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    m_progress->hide();
    column->addWidget(m_progress);
    setBody(body);
    connect(m_key, &TextField::returnPressed, this, &StandardDialog::submit);
    connect(&backup, &OfflineBackup::changed, this, &RestoreDialog::showProgress);
    m_key->setFocus();
}

void RestoreDialog::showProgress() {
    const bool running = m_backup.restoring();
    // Compares first, so that bodyChanged() runs when the bar appears or goes, not at each change
    // the backup reports.
    if (m_progress->isVisible() != running) {
        m_progress->setVisible(running);
        bodyChanged();
    }
}

Completion RestoreDialog::restore() {
    Completion done;
    // The callback holds this guarded pointer and a copy of the Completion but not the dialog, so
    // it touches no member of a dialog that may be gone by then.
    QPointer<ShopAppState> app(&m_app);
    m_backup.restore(m_text, m_key->text().trimmed().toStdString()).then([app, done](const Completion& restored) {
        // Everybody is logged out now: the login screen shows, and after it the dashboard with
        // no search left over.
        if (restored.succeeded() && app)
            app->navigate(pages::kDashboard);
        done.settleLike(restored);
    });
    // If the restore is already running here, the bar shows without waiting for the next changed
    // signal.
    showProgress();
    return done;
}

} // namespace korvanta::ui
