/*
 * The constructor fills the two time rows and the amount from the leg it is given, then keeps just
 * the leg's id. On saving, save converts the typed amount to hundredths and passes it with both
 * times and the reason to the store, whose answer goes back to the dialog as the Completion.
 */
#include "ui/pages/history/correct_leg_dialog.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/billing/billing.h"
#include "domain/front_desk/price_input.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/history/leg_time_row.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/text_field.h"

#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

// A time of the leg as stored; a leg that somehow lacks one shows the present.
TimePoint instantOr(const Json& leg, std::string_view key, TimePoint fallback) {
    // Text that cannot be read as a date falls back just as a missing one does.
    return tryDate(textView(leg, key)).value_or(fallback);
}

} // namespace

CorrectLegDialog::CorrectLegDialog(ShopAppState& state, const Json& leg)
    : StandardDialog(state.window(), QStringLiteral("تصحيح ") + isolated(recordText(leg, "deviceName")),
                     QStringLiteral("الأوقات بالتوقيت المحلي. لن تتغير أسعار الأجهزة الحالية."), nullptr,
                     {QStringLiteral("حفظ"), [this] { return save(); }}),
      m_app(state), m_legId(text(leg, "id")) {
    setObjectName(QStringLiteral("correctLegDialog"));
    // One reading of the clock serves both fallback times and the cost, so the three agree with
    // each other.
    const TimePoint now = state.store().clock().now();
    // Comparing with a JSON true means that any other value, not just false, leaves the 24-hour
    // form off.
    const bool time24 = setting(state.store(), "time24") == Json(true);
    // The rows get a function, not a date, so the day can be asked for when it is needed. It holds
    // the state by reference, so the state must outlive them.
    const auto today = [&state] { return state.today(); };
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_start = new LegTimeRow(QStringLiteral("البداية"), instantOr(leg, "start", now), time24, today, body);
    m_start->setObjectName(QStringLiteral("correctStartRow"));
    m_end = new LegTimeRow(QStringLiteral("النهاية"), instantOr(leg, "closed", now), time24, today, body);
    m_end->setObjectName(QStringLiteral("correctEndRow"));
    m_amount = state.field(QStringLiteral("المبلغ بالجنيه"), {}, 1, true);
    m_amount->setObjectName(QStringLiteral("correctAmountInput"));
    m_amount->setText(QString::fromStdString(editableAmount(cost(leg, now))));
    m_reason = state.field(QStringLiteral("سبب التصحيح"));
    m_reason->setObjectName(QStringLiteral("correctReasonInput"));
    // The casts give the braced list a single element type; the differing pointer types would not
    // deduce one. The order here is the order on screen.
    for (QWidget* widget : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_end),
                            static_cast<QWidget*>(m_amount), static_cast<QWidget*>(m_reason)})
        column->addWidget(widget);
    setBody(body);
    m_reason->setFocus();
}

Completion CorrectLegDialog::save() {
    const std::optional<double> typed = readDecimal(m_amount->text().toStdString());
    // For example, 12.5 becomes 1250. The conversion can itself give no value, and that is refused
    // below in the same way as text that is no number.
    const std::optional<std::int64_t> amount = typed ? roundedTimes(*typed, 100) : std::nullopt;
    if (!amount)
        return Completion::refused("راجع الأوقات والمبلغ");
    // A negative amount is the store's to refuse, with its own sentence.
    return m_app.store().correctHistory(m_legId, m_start->instant(), m_end->instant(), *amount,
                                        m_reason->text().toStdString());
}

} // namespace korvanta::ui
