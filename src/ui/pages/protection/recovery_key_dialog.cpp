/*
 * Shows the recovery key with a copy button and asks the owner to confirm that it was saved.
 * Confirming calls confirmKeySaved() on the backup service; closing the dialog in another way does
 * not, and neither does copying the key. The key is read once, during construction, so the caller
 * must make sure there is one first, as showRecoveryKey() does.
 */
#include "ui/pages/protection/recovery_key_dialog.h"

#include "services/backup/offline_backup.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/surface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {

RecoveryKeyDialog::RecoveryKeyDialog(ShopAppState& state, OfflineBackup& backup)
    : StandardDialog(state.window(), QStringLiteral("احفظ رمز الاستعادة"),
                     QStringLiteral("احتفظ به في مكان آمن خارج الهاتف. لا ترسله إلى الآخرين."), nullptr,
                     {QStringLiteral("حفظت الرمز في مكان آمن"), [backup = QPointer<OfflineBackup>(&backup)] {
                          // The service may be destroyed while the dialog is open; the QPointer is
                          // then null and the confirmation is refused instead of reaching a dead
                          // object.
                          return backup ? backup->confirmKeySaved() : Completion::refused(kBackupNotReady);
                      }}) {
    setObjectName(QStringLiteral("recoveryKeyDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* box = new Surface(16, theme::colour(theme::Role::Background));
    // The key is Latin text: it reads left to right and wraps anywhere, never cut off.
    m_key = makeLabel(QString::fromStdString(backup.recoveryKey()), 15, QFont::Bold);
    m_key->setObjectName(QStringLiteral("recoveryKeyText"));
    m_key->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute keeps left as the physical left side, where Qt would otherwise mirror it in a
    // right-to-left layout.
    m_key->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_key->setWordWrap(true);
    m_key->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont mono = m_key->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    // If the named family is not installed, the hint asks Qt for another fixed-width font.
    mono.setStyleHint(QFont::Monospace);
    m_key->setFont(mono);
    box->contentLayout()->addWidget(m_key);
    column->addWidget(box);

    m_copy = makeButton(QStringLiteral("نسخ الرمز"), ButtonKind::Outlined, QString::fromLatin1(icons::kContentCopy));
    m_copy->setObjectName(QStringLiteral("copyKeyButton"));
    connect(m_copy, &QPushButton::clicked, this, [&state, key = m_key->text()] {
        QGuiApplication::clipboard()->setText(key);
        state.toast(QStringLiteral("تم نسخ رمز الاستعادة"));
    });
    column->addWidget(m_copy, 0, Qt::AlignLeading);
    setBody(body);
}

} // namespace korvanta::ui
