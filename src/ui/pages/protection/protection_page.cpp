/*
 * Builds the backup panel and keeps it in step with the backup service. build() creates the texts,
 * the moving bar and the buttons, and refill() writes the service's current values into those same
 * widgets, both on a page refresh and on the service's changed signal. The click handlers change
 * no widget themselves: they call the protection functions, or pass linking and unlinking to the
 * state's act(). The page also stands without a service; refill() then shows empty values, and the
 * buttons look the service up when clicked.
 */
#include "ui/pages/protection/protection_page.h"

#include "services/backup/offline_backup.h"
#include "ui/pages/protection/protection_actions.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/shop_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/surface.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace korvanta::ui {
namespace {

// A null name leaves the label without an object name, as for the panel's heading and description.
QLabel* wrappingLabel(const QString& text, int size, QFont::Weight weight, theme::Tone tone, const char* name) {
    QLabel* label = makeLabel(text, size, weight, tone);
    label->setWordWrap(true);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Equal text is left alone, so a refill that changes nothing does not disturb the label or a
// selection made in it.
void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

} // namespace

ProtectionPage::ProtectionPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kProtection, parent) {
    setObjectName(QStringLiteral("page_protection"));
    // The signal calls refill() directly, not refresh(), so it can arrive before the content is
    // built or while the denied panel is shown. refill() guards against both.
    if (OfflineBackup* backup = state.services().backup())
        connect(backup, &OfflineBackup::changed, this, &ProtectionPage::refill);
}

QPushButton* ProtectionPage::button(const char* name) const {
    // Finds a button by the object name set in buildButtons(). An unknown name, or a call before
    // the content is built, gives null.
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void ProtectionPage::build(QVBoxLayout* layout) {
    layout->addWidget(state().title(QStringLiteral("حماية بيانات الصالة"),
                                    QStringLiteral("التطبيق يعمل أوفلاين. الإنترنت للنسخ والاستعادة فقط.")));
    auto* panel = new Surface(22);
    panel->setObjectName(QStringLiteral("backupPanel"));
    QVBoxLayout* content = panel->contentLayout();
    content->setSpacing(10);
    content->addWidget(
        wrappingLabel(QStringLiteral("النسخ الاحتياطي المشفر"), 16, QFont::Bold, theme::Tone::Normal, nullptr));
    content->addWidget(wrappingLabel(QStringLiteral("كل عملية ناجحة تُحفظ محليًا. النسخ تشمل الصور والجلسات والفواتير "
                                                    "والعملاء والموظفين والإعدادات. نحتفظ بآخر 10 نسخ لكل جهاز."),
                                     theme::kBody, QFont::Normal, theme::Tone::Muted, nullptr));
    // These labels start empty: refill() supplies their texts and hides the account line when no
    // account is linked. m_lastLocal also serves refill() as the sign that the content has been
    // built.
    m_lastLocal = wrappingLabel({}, theme::kBody, QFont::Bold, theme::Tone::Normal, "lastLocalBackup");
    m_lastCloud = wrappingLabel({}, theme::kBody, QFont::Bold, theme::Tone::Normal, "lastCloudBackup");
    m_account = wrappingLabel({}, theme::kBody, QFont::Normal, theme::Tone::Info, "linkedAccount");
    for (QLabel* label : {m_lastLocal, m_lastCloud, m_account})
        content->addWidget(label);
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("backupProgress"));
    m_progress->setRange(0, 0); // a pass's length is not known: the bar just moves
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    content->addWidget(m_progress);
    m_pending = wrappingLabel(QStringLiteral("توجد تعديلات في انتظار الرفع"), theme::kBody, QFont::Bold,
                              theme::Tone::Warning, "cloudPendingText");
    m_error = wrappingLabel({}, theme::kBody, QFont::Bold, theme::Tone::Warning, "backupErrorText");
    // Lets the owner select the message with the mouse and copy it.
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    content->addWidget(m_pending);
    content->addWidget(m_error);
    content->addSpacing(6);
    // This call also sets m_link, m_now and m_unlink, which refill() uses without a null check, so
    // it has to be part of every build.
    content->addWidget(buildButtons());
    content->addSpacing(6);
    content->addWidget(wrappingLabel(
        QStringLiteral("احتفظ برمز الاستعادة خارج الهاتف. بدونه لن يمكن فتح النسخة المشفرة على جهاز جديد. الرفع يحتاج "
                       "إنترنت؛ إغلاق التطبيق بالقوة قد يؤجله حتى فتحه مجددًا. النسخ الاحتياطي لا يدمج عمل جهازين في "
                       "نفس الوقت."),
        12, QFont::Normal, theme::Tone::Muted, "protectionNote"));
    layout->addWidget(panel);
}

QWidget* ProtectionPage::buildButtons() {
    auto* buttons = new QWidget;
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    ShopAppState& app = state();
    // Looks the service up at each click instead of keeping the pointer from build time, so the
    // actions get the current service or null. The reference to the state stays valid because the
    // page itself already depends on the state outliving it.
    const auto backup = [&app] { return app.services().backup(); };
    // The order of the entries is the order on screen, filled row by row. The names are also the
    // object names that button() looks for, so changing one breaks its lookups and, for three of
    // them, the comparison in the loop below.
    const struct {
        const char* name;
        const char* icon;
        QString text;
        ButtonKind kind;
        std::function<void()> action;
    } table[] = {
        {"recoveryKeyButton", icons::kVpnKey, QStringLiteral("حفظ رمز استعادة النسخ"), ButtonKind::Filled,
         [&app, backup] { protection::showRecoveryKey(app, backup()); }},
        {"linkDriveButton", icons::kLink, QStringLiteral("ربط Google Drive"), ButtonKind::Outlined,
         [&app, backup] {
             OfflineBackup* service = backup();
             // A missing service becomes a refused Completion, so act() receives it in the same
             // form as a refusal from the service itself.
             app.act([service] { return service ? service->linkAccount() : Completion::refused(kBackupNotReady); });
         }},
        {"backupNowButton", icons::kCloudUpload, QStringLiteral("نسخ الآن"), ButtonKind::Outlined,
         [&app, backup] { protection::backUpNow(app, backup()); }},
        {"exportBackupButton", icons::kSaveAlt, QStringLiteral("تصدير نسخة إلى ملف"), ButtonKind::Outlined,
         [&app, backup] { protection::exportBackup(app, backup()); }},
        {"restoreFileButton", icons::kUploadFile, QStringLiteral("استعادة ملف"), ButtonKind::Outlined,
         [&app, backup] { protection::restoreFromFile(app, backup()); }},
        {"restoreLocalButton", icons::kFolderOpen, QStringLiteral("النسخ المحلية السابقة"), ButtonKind::Outlined,
         [&app, backup] { protection::restoreLocal(app, backup()); }},
        {"restoreDriveButton", icons::kCloudDownload, QStringLiteral("استعادة من Google Drive"), ButtonKind::Outlined,
         [&app, backup] { protection::restoreFromCloud(app, backup()); }},
        {"unlinkDriveButton", icons::kLinkOff, QStringLiteral("إيقاف الربط التلقائي"), ButtonKind::Danger,
         [&app, backup] {
             OfflineBackup* service = backup();
             // A missing service is handled as for linking. refill() hides this button while no
             // account is linked.
             app.act([service] { return service ? service->unlinkAccount() : Completion::refused(kBackupNotReady); });
         }},
    };
    int position = 0;
    for (const auto& entry : table) {
        QPushButton* button = makeButton(entry.text, entry.kind, QString::fromLatin1(entry.icon));
        button->setObjectName(QString::fromLatin1(entry.name));
        // The connection keeps its own copy of the action, so it still works after the local table
        // is gone. With the page as context, the connection ends when the page does.
        connect(button, &QPushButton::clicked, this, entry.action);
        // Two buttons to a row: positions 0 and 1 fill row 0, and position 5 lands in row 2,
        // column 1.
        grid->addWidget(button, position / 2, position % 2);
        ++position;
        // Only the buttons that refill() changes are kept as members. The QByteArray makes ==
        // compare characters; two plain char pointers would be compared by address.
        if (QByteArray(entry.name) == "linkDriveButton")
            m_link = button;
        else if (QByteArray(entry.name) == "backupNowButton")
            m_now = button;
        else if (QByteArray(entry.name) == "unlinkDriveButton")
            m_unlink = button;
    }
    // Equal stretch shares spare width evenly between the two columns.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return buttons;
}

void ProtectionPage::refill() {
    // Both tests are needed. Before the first build the page is not denied but the labels are
    // null; once the denied panel has replaced the content, the pointers are not reset, so only
    // isDenied() tells that they must not be used.
    if (isDenied() || !m_lastLocal) // nothing of the content exists behind the denied panel
        return;
    const OfflineBackup* backup = state().services().backup();
    // A missing service is treated like one with no linked account: both give an empty email.
    const std::string email = backup ? backup->email() : std::string();
    const bool linked = !email.empty();
    // The bar moves while a pass runs, and while a restore does.
    const bool working = backup && (backup->busy() || backup->restoring());
    // Kept apart from working because only a pass disables buttons. During a restore without a
    // pass, working is true and busy is false: the bar moves while the buttons stay enabled.
    const bool busy = backup && backup->busy();
    // Without a service an empty string goes in, which backupTimeText() turns into its sentence
    // for no backup yet.
    setTextIfChanged(m_lastLocal, QStringLiteral("آخر نسخة محلية: ") +
                                      protection::backupTimeText(backup ? backup->lastLocal() : std::string()));
    setTextIfChanged(m_lastCloud, QStringLiteral("آخر رفع ناجح: ") +
                                      protection::backupTimeText(backup ? backup->lastCloud() : std::string()));
    setTextIfChanged(m_account, QStringLiteral("Google Drive: ") + QString::fromStdString(email));
    m_account->setVisible(linked);
    m_progress->setVisible(working);
    m_pending->setVisible(backup && backup->cloudPending());
    const QString error = backup ? QString::fromStdString(backup->lastError()) : QString();
    setTextIfChanged(m_error, error);
    // With no error the label is hidden, so it takes no space in the panel.
    m_error->setVisible(!error.isEmpty());
    // The button stays in use after linking: the same action then reads as renewing the link.
    m_link->setText(linked ? QStringLiteral("تجديد ربط Google Drive") : QStringLiteral("ربط Google Drive"));
    m_link->setEnabled(!busy);
    m_now->setEnabled(!busy);
    m_unlink->setVisible(linked);
    m_unlink->setEnabled(!busy);
}

} // namespace korvanta::ui
