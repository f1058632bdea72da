/*
 * Edits the shop's general settings as one form and offers a test of the alert. The constructor
 * copies the stored settings into the inputs, first reducing billing, rounding and warning to
 * values the lists offer. Those three choices live in members that the select callbacks update,
 * while save reads the name, currency and sound from their widgets. Saving sends one patch to the
 * store; the test button goes to the notification service and leaves the form alone.
 */
#include "ui/pages/settings/shop_settings_dialog.h"

#include "core/record.h"
#include "domain/reports/settings_input.h"
#include "domain/shop_store.h"
#include "services/alerts/session_notifications.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/shop_services.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

// A stored whole number that is one of the choices, else the default choice.
std::int64_t choiceOf(const Json& settings, const char* key, std::initializer_list<std::int64_t> choices,
                      std::int64_t fallback) {
    // A missing key reads as null and fails the integer test. For rounding, a stored 15 is kept,
    // while 20, 15.0 or the text "15" all give the fallback 1.
    const Json value = settings.value(key, Json());
    if (value.is_number_integer())
        for (std::int64_t choice : choices)
            if (value.get<std::int64_t>() == choice)
                return choice;
    return fallback;
}

} // namespace

ShopSettingsDialog::ShopSettingsDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("إعدادات المحل"),
                     QStringLiteral("تعديلات الأسعار تنطبق على الجلسات الجديدة فقط."), nullptr,
                     {QStringLiteral("حفظ"), [this] { return save(); }}),
      m_app(state) {
    setObjectName(QStringLiteral("shopSettingsDialog"));
    const RecordPtr settings = state.store().settings();
    // Anything other than exactly "player" counts as per-device billing. These three choices are
    // settled before the selects are made, since each select takes its choice as the starting
    // value. A stored value outside the list is therefore replaced on the next save even if the
    // user leaves that select alone: a rounding of 20 opens as 1 and is saved as 1.
    m_billingChoice = text(*settings, "billing") == "player" ? QStringLiteral("player") : QStringLiteral("device");
    m_roundingChoice = choiceOf(*settings, "rounding", {1, 15, 30}, 1);
    m_warningChoice = choiceOf(*settings, "warning", {5, 10, 15}, 10);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_shop = state.field(QStringLiteral("اسم المحل"), QString::fromLatin1(icons::kStorefront));
    m_shop->setObjectName(QStringLiteral("shopNameSetting"));
    m_shop->setText(QString::fromStdString(text(*settings, "shop")));
    m_currency = state.field(QStringLiteral("رمز العملة"), QString::fromLatin1(icons::kPaymentsOutlined));
    m_currency->setObjectName(QStringLiteral("currencySetting"));
    m_currency->setText(QString::fromStdString(text(*settings, "currency")));
    // The callback copies the picked value into m_billingChoice, which is what save reads. A new
    // option needs its value accepted in the normalising step above too, or it would not survive
    // reopening the dialog.
    m_billing = state.select(QStringLiteral("احتساب الساعة"), m_billingChoice,
                             {{QStringLiteral("device"), QStringLiteral("لكل جهاز")},
                              {QStringLiteral("player"), QStringLiteral("لكل لاعب على الجهاز")}},
                             [this](const QVariant& value) { m_billingChoice = value.toString(); });
    m_billing->setObjectName(QStringLiteral("billingSetting"));
    // The starting value and the options are all wrapped as qint64, so the variants hold one type
    // and can be compared. The cast also matters where std::int64_t is long, a type QVariant has
    // no constructor of its own for.
    m_rounding = state.select(QStringLiteral("تقريب الوقت لأعلى"), qint64(m_roundingChoice),
                              {{qint64(1), QStringLiteral("بالدقيقة")},
                               {qint64(15), QStringLiteral("كل 15 دقيقة")},
                               {qint64(30), QStringLiteral("كل 30 دقيقة")}},
                              [this](const QVariant& value) { m_roundingChoice = value.toLongLong(); });
    m_rounding->setObjectName(QStringLiteral("roundingSetting"));
    // The option values here have to match the list given to choiceOf for "warning"; a value
    // missing there would be read back as 10.
    m_warning = state.select(QStringLiteral("تنبيه قبل النهاية"), qint64(m_warningChoice),
                             {{qint64(5), QStringLiteral("5 دقائق")},
                              {qint64(10), QStringLiteral("10 دقائق")},
                              {qint64(15), QStringLiteral("15 دقيقة")}},
                             [this](const QVariant& value) { m_warningChoice = value.toLongLong(); });
    m_warning->setObjectName(QStringLiteral("warningSetting"));
    m_sound = new SwitchRow(QStringLiteral("صوت التنبيهات"));
    m_sound->setObjectName(QStringLiteral("soundSetting"));
    // The switch is filled from the stored flag and has no member copy; save asks the widget for
    // its state.
    m_sound->setOn(flag(*settings, "sound"));
    // The list type is spelled out because the inputs have different pointer types, from which a
    // plain braced list could not deduce a common one.
    for (QWidget* input :
         std::initializer_list<QWidget*>{m_shop, m_currency, m_billing, m_rounding, m_warning, m_sound})
        column->addWidget(input);
    m_test = makeButton(QStringLiteral("اختبار صوت وإشعار التنبيه"), ButtonKind::Outlined,
                        QString::fromLatin1(icons::kNotificationsActiveOutlined));
    m_test->setObjectName(QStringLiteral("testAlertButton"));
    connect(m_test, &QPushButton::clicked, this, &ShopSettingsDialog::testAlert);
    column->addWidget(m_test);
    setBody(body);
    setBodyHeightLimit(520); // the whole form and its test button, without scrolling
    // Return in either text field submits the form, as an alternative to pressing the save button.
    connect(m_shop, &TextField::returnPressed, this, &StandardDialog::submit);
    connect(m_currency, &TextField::returnPressed, this, &StandardDialog::submit);
    m_shop->setFocus();
}

Completion ShopSettingsDialog::save() {
    // The patch builder refuses an empty name or currency with the sentence the dialog shows.
    Json patch;
    // A rejected form leaves here as a failed Completion before the store is called, so the stored
    // settings stay as they were. The inputs are only read, so what was typed remains for a
    // correction.
    try {
        patch = shopSettingsPatch(m_shop->text().toStdString(), m_currency->text().toStdString(),
                                  m_billingChoice.toStdString(), m_roundingChoice, m_warningChoice, m_sound->isOn());
    } catch (...) {
        return Completion::failure(std::current_exception());
    }
    return m_app.store().saveSettings(std::move(patch));
}

// The action captures the service pointer and not the dialog. It reads none of the inputs, so
// pressing the button neither saves nor applies edits in the form.
void ShopSettingsDialog::testAlert() {
    SessionNotifications* alerts = m_app.services().notifications();
    m_app.act(
        [alerts] {
            // Without the alert service there is nothing to test; its start-up message says why.
            return alerts ? alerts->testNotification() : Completion::refused(kTestNotReady);
        },
        QStringLiteral("تم إرسال إشعار الاختبار وتشغيل صوت التنبيه"));
}

} // namespace korvanta::ui
