/*
 * Lists the shop's configurable areas as rows whose subtitles show their current state. build
 * creates the rows and wires their clicks to a page, a dialog or an action; refill, refreshLive
 * and refreshBackupLine afterwards rewrite subtitles through setSubtitle and leave the rows in
 * place. The backup line has a second trigger, the backup service's changed signal, which is
 * connected in the constructor and so can arrive before build has made any row. The backup and
 * notification services may both be absent, and each line then falls back to its idle text.
 */
#include "ui/pages/settings/settings_page.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "services/alerts/session_notifications.h"
#include "services/backup/offline_backup.h"
#include "services/printing/receipt_printer.h"
#include "ui/pages/settings/identity_dialog.h"
#include "ui/pages/settings/shop_settings_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/shop_services.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/list_row.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

const QString kBackupIdle = QStringLiteral("الحفظ محلي تلقائي • Google Drive عند توفر الإنترنت");
const QString kAlertsIdle = QStringLiteral(
    "امنح إذن الإشعارات والمنبهات الدقيقة. في هواتف شاومي فعّل التشغيل التلقائي واجعل البطارية: بلا قيود");

// The one-space subtitle is a placeholder until a refresh writes the real text. subtitleLabel() is
// used without a null check here and in setSubtitle, so a row has to have that label.
ListRow* iconRow(const char* icon, const QString& title, const char* name) {
    auto* row = new ListRow(new MaterialIcon(QString::fromLatin1(icon), 26, theme::colour(theme::Role::Accent)), title,
                            QStringLiteral(" "));
    row->setObjectName(QString::fromLatin1(name));
    row->subtitleLabel()->setWordWrap(true);
    return row;
}

// Differs from iconRow in the leading picture, which is chosen by image name; the placeholder
// subtitle and the wrapping follow the same rule.
ListRow* navRow(const char* image, const QString& title, const char* name) {
    auto* row = new ListRow(new KorvantaNavIcon(QString::fromLatin1(image), true, 44), title, QStringLiteral(" "));
    row->setObjectName(QString::fromLatin1(name));
    row->subtitleLabel()->setWordWrap(true);
    return row;
}

// refreshLive comes here on the tick, often with the sentence already shown. Comparing first
// leaves the label untouched in that case.
void setSubtitle(ListRow* row, const QString& text) {
    if (row->subtitleLabel()->text() != text)
        row->subtitleLabel()->setText(text);
}

} // namespace

// A setting that is not a string gives an empty QString, so a number or null stored under the key
// does not throw in get.
QString SettingsPage::settingText(std::string_view key) const {
    const Json value = setting(state().store(), key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

SettingsPage::SettingsPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kSettings, parent) {
    setObjectName(QStringLiteral("page_settings"));
    // Without a backup service there is no signal to follow, and refill alone writes the backup
    // line. Qt drops the connection when the page is destroyed.
    if (OfflineBackup* backup = state.services().backup())
        connect(backup, &OfflineBackup::changed, this, &SettingsPage::refreshBackupLine);
}

void SettingsPage::build(QVBoxLayout* layout) {
    layout->addWidget(
        state().title(QStringLiteral("على مقاس صالتك"), QStringLiteral("إعدادات التشغيل والتسعير وحماية البيانات.")));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(12);
    layout->addLayout(rows);

    m_backup = iconRow(icons::kBackup, QStringLiteral("النسخ الاحتياطي"), "backupSettingsRow");
    connect(m_backup, &ListRow::clicked, this, [this] { state().navigate(pages::kProtection); });
    rows->addWidget(m_backup);
    m_printer = iconRow(icons::kPrint, QStringLiteral("طابعة الوصل الحرارية"), "printerSettingsRow");
    connect(m_printer, &ListRow::clicked, this, [this] { state().openPrinterSetup(); });
    rows->addWidget(m_printer);

    auto* panel = new Surface(20);
    panel->contentLayout()->setSpacing(10);
    m_shop = navRow("storefront", QStringLiteral("المحل والأسعار والتنبيهات"), "shopSettingsRow");
    auto* chevron = new MaterialIcon(QString::fromLatin1(icons::kChevronRight), 22, theme::colour(theme::Role::Muted));
    // Lets mouse events pass through the chevron to the row beneath, so a click on the arrow opens
    // the dialog like a click elsewhere on the row.
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Stretch and alignment need the box layout's own addWidget. The cast is unchecked and relies
    // on ListRow arranging its parts in a QHBoxLayout, so a change of layout there has to be
    // matched here.
    static_cast<QHBoxLayout*>(m_shop->layout())->addWidget(chevron, 0, Qt::AlignVCenter);
    // A new dialog is built at each click, so its inputs start from the settings stored at that
    // moment. The identity row below does the same.
    connect(m_shop, &ListRow::clicked, this, [this] { (new ShopSettingsDialog(state()))->open(); });
    m_identity = navRow("palette", QStringLiteral("الهوية وأنواع الأجهزة والأسعار الافتراضية"), "identitySettingsRow");
    // This subtitle is fixed text, so it is set once here and refill leaves it out.
    setSubtitle(m_identity, QStringLiteral("شعار المحل وتنسيق الوقت وأسعار كل نوع"));
    connect(m_identity, &ListRow::clicked, this, [this] { (new IdentityDialog(state()))->open(); });
    m_alerts = navRow("notification", QStringLiteral("تفعيل تنبيهات الخلفية"), "alertsSettingsRow");
    connect(m_alerts, &ListRow::clicked, this, &SettingsPage::enableBackgroundAlerts);
    for (ListRow* row : {m_shop, m_identity, m_alerts})
        panel->contentLayout()->addWidget(row);
    rows->addWidget(panel);
}

void SettingsPage::refill() {
    const RecordPtr settings = state().store().settings();
    setSubtitle(m_printer, printing::ReceiptPrinter::description(settings->value("printer", Json())));
    // A shop named "Arena" with currency "EGP" reads "Arena • EGP". If either setting is not text,
    // its side of the dot stays empty.
    setSubtitle(m_shop, settingText("shop") + QStringLiteral(" • ") + settingText("currency"));
    refreshBackupLine();
    refreshLive();
}

void SettingsPage::refreshLive() {
    // The alert service tells nobody when its message changes; a second's delay is fine here.
    SessionNotifications* alerts = state().services().notifications();
    // The conditional yields a temporary optional, and binding it to a const reference keeps it
    // alive to the end of the function. A missing service and a service with no message both end
    // in the idle text.
    const auto& message = alerts ? alerts->statusMessage() : std::optional<std::string>();
    setSubtitle(m_alerts, message ? QString::fromStdString(*message) : kAlertsIdle);
}

void SettingsPage::refreshBackupLine() {
    if (isDenied() || !m_backup) // nothing of the content exists behind the denied panel
        return;
    const OfflineBackup* backup = state().services().backup();
    // Counts as failed when the service exists and holds an error text; a missing service shows
    // the idle line.
    const bool failed = backup && !backup->lastError().empty();
    setSubtitle(m_backup, failed ? QString::fromStdString(backup->lastError()) : kBackupIdle);
    // The tone is set on both outcomes, because the label is reused and would otherwise stay in
    // the warning tone after a later backup succeeds.
    theme::setTone(m_backup->subtitleLabel(), failed ? theme::Tone::Warning : theme::Tone::Muted);
}

void SettingsPage::enableBackgroundAlerts() {
    SessionNotifications* alerts = state().services().notifications();
    // The callbacks capture the app state and the service but not this, so they do not touch the
    // page if it is gone by the time the permission request is answered.
    ShopAppState& app = state();
    app.act(
        [alerts, &app] {
            if (!alerts)
                return Completion::refused(kTestNotReady);
            // Returned while still pending and settled by the callbacks: a failed permission
            // request settles it at once and skips rescheduling, otherwise the outcome of
            // rescheduling does.
            Completion done;
            alerts->requestPermissions().then([alerts, &app, done](const Completion& asked) {
                if (asked.failed())
                    return done.settleLike(asked);
                alerts->reschedule(app.store()).then([&app, done](const Completion& rescheduled) {
                    // Runs whether or not rescheduling succeeded, and before done is settled, so
                    // the app hears of the change ahead of the action's result.
                    app.changed();
                    done.settleLike(rescheduled);
                });
            });
            return done;
        },
        QStringLiteral("تم تحديث إعدادات التنبيهات"));
}

} // namespace korvanta::ui
