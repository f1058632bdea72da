/*
 * Divides a fixed amount, held in whole hundredths, between people, or sets typed amounts against
 * it. The switch picks which of the two inputs shows, and redraw() works the result out afresh
 * from the widgets whenever the switch or an input changes, so no intermediate result is kept. The
 * store serves only to format money.
 */
#include "ui/sessions/split_dialog.h"

#include "domain/front_desk/price_input.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/switch_row.h"
#include "ui/widgets/text_field.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace korvanta::ui {
namespace {

QString moneyText(const ShopStore& store, std::int64_t amount) {
    return isolated(QString::fromStdString(korvanta::money(store, amount)));
}

} // namespace

SplitDialog::SplitDialog(ShopAppState& state, std::int64_t amount)
    : StandardDialog(state.window(), QStringLiteral("تقسيم حساب المجموعة"),
                     QStringLiteral("الإجمالي ") + moneyText(state.store(), amount) +
                         QStringLiteral(" • أداة حساب فقط"),
                     nullptr, {QString(), {}}),
      m_store(state.store()), m_amount(amount) {
    setObjectName(QStringLiteral("splitDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_manual = new SwitchRow(QStringLiteral("إدخال مبالغ يدويًا"), {}, body);
    m_manual->setObjectName(QStringLiteral("manualAmountsSwitch"));
    column->addWidget(m_manual);
    // No parent is passed here; adding the field to body's layout makes body its parent.
    m_people = state.field(QStringLiteral("عدد الأشخاص"), {}, 1, true);
    m_people->setObjectName(QStringLiteral("splitPeopleInput"));
    m_people->setText(QStringLiteral("2"));
    column->addWidget(m_people);
    m_amounts = state.field(QStringLiteral("المبالغ بالجنيه مفصولة بفاصلة"));
    m_amounts->setObjectName(QStringLiteral("splitAmountsInput"));
    column->addWidget(m_amounts);
    m_result = makeLabel({}, 16, QFont::ExtraBold, theme::Tone::Accent, body);
    m_result->setObjectName(QStringLiteral("splitResult"));
    m_result->setWordWrap(true);
    column->addWidget(m_result);

    connect(m_manual, &SwitchRow::toggled, this, [this] {
        redraw();
        (m_manual->isOn() ? m_amounts : m_people)->setFocus();
    });
    connect(m_people, &TextField::textEdited, this, &SplitDialog::redraw);
    connect(m_amounts, &TextField::textEdited, this, &SplitDialog::redraw);
    // Hides the input that is not in use and fills the result before anything has been typed.
    redraw();
    setBody(body);
    m_people->setFocus();
}

// A comma ends an amount, so decimals need a point: "1,5" is 1 and 5, together 600 hundredths,
// while "10.5,20" is 3050.
std::int64_t SplitDialog::sumOfTyped(const QString& amounts) {
    static const QRegularExpression commas(QStringLiteral("[,،]"));
    std::int64_t sum = 0;
    for (const QString& piece : amounts.split(commas)) {
        // Rounded on the digits as typed, so 1.005 is 101 hundredths (binary arithmetic makes 100).
        const std::optional<double> units = readDecimal(piece.trimmed().toStdString());
        // Amounts beyond any bill count as nothing rather than overflowing the sum.
        if (units && std::fabs(*units) < 1e12)
            sum += roundedTimes(*units, 100).value_or(0);
    }
    return sum;
}

void SplitDialog::redraw() {
    const bool manual = m_manual->isOn();
    m_people->setVisible(!manual);
    m_amounts->setVisible(manual);
    if (manual) {
        // Negative once more is typed than is owed, which takes the warning tone just as an amount
        // still missing does.
        const std::int64_t left = m_amount - sumOfTyped(m_amounts->text());
        m_result->setText(QStringLiteral("المتبقي: ") + moneyText(m_store, left));
        theme::setTone(m_result, left == 0 ? theme::Tone::Accent : theme::Tone::Warning);
        return;
    }
    theme::setTone(m_result, theme::Tone::Accent);
    bool whole = false;
    // whole turns false for an empty field, for "2.5" and for a number too large to hold. The test
    // for less than 1 also keeps zero out of the division below.
    const qlonglong people = m_people->text().trimmed().toLongLong(&whole);
    if (!whole || people < 1) {
        m_result->setText(QStringLiteral("أدخل عددًا صحيحًا"));
        return;
    }
    // 1000 hundredths among 3 people is 333 each with 1 left over, so one person pays 334 and the
    // sum is 1000 again.
    const std::int64_t share = m_amount / people;
    const std::int64_t rest = m_amount % people;
    QString result = moneyText(m_store, share) + QStringLiteral(" لكل شخص");
    if (rest > 0)
        result += QStringLiteral("\nوأضف قرشًا إلى حصة ") + QString::number(rest) + QStringLiteral(" أشخاص");
    m_result->setText(result);
}

} // namespace korvanta::ui
