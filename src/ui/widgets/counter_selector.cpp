/*
 * Shows a number with its unit beside two buttons and leaves all counting to the owner. A click
 * only emits a request; the owner works out the new number and hands it to setValue(), which
 * renews the text and the state of the decrease button together. The rounded box behind them is
 * painted here from the theme colours.
 */
#include "ui/widgets/counter_selector.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {

CounterSelector::CounterSelector(const QString& label, const QString& unit, int value, const QColor& colour,
                                 QWidget* parent)
    : QFrame(parent), m_unit(unit), m_value(value) {
    setObjectName(QStringLiteral("counterSelector"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_label = makeLabel(label, 11, QFont::Normal, theme::Tone::Muted, this);
    m_label->setObjectName(QStringLiteral("counterLabel"));
    texts->addWidget(m_label);
    m_valueLabel = makeLabel({}, 18, QFont::ExtraBold, theme::Tone::Normal, this);
    m_valueLabel->setObjectName(QStringLiteral("counterValue"));
    // The colour is free rather than one of the tones, so it goes into a style sheet of the
    // label's own; HexArgb keeps its opacity.
    m_valueLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
    texts->addWidget(m_valueLabel);
    // The texts take all the spare width, which keeps the buttons at the end side.
    row->addLayout(texts, 1);
    m_decrease = makeRoundButton(QString::fromLatin1(icons::kRemove), theme::colour(theme::Role::Text), this);
    m_decrease->setObjectName(QStringLiteral("counterDecrease"));
    auto* increase = makeRoundButton(QString::fromLatin1(icons::kAdd), colour, this);
    increase->setObjectName(QStringLiteral("counterIncrease"));
    row->addWidget(m_decrease, 0, Qt::AlignVCenter);
    row->addWidget(increase, 0, Qt::AlignVCenter);
    connect(m_decrease, &QToolButton::clicked, this, &CounterSelector::decreaseRequested);
    connect(increase, &QToolButton::clicked, this, &CounterSelector::increaseRequested);
    // Comes last because it writes to the value label and the decrease button, which must exist by
    // then; until here the label is empty.
    setValue(value);
}

void CounterSelector::setValue(int value) {
    m_value = value;
    m_valueLabel->setText(valueText());
    // At 2 the button can still ask for 1, and at 1 it is disabled. This limits only the button:
    // setValue() itself takes zero and negative numbers as they come.
    m_decrease->setEnabled(value >= 2);
}

void CounterSelector::setLabel(const QString& label) {
    if (m_label->text() != label)
        m_label->setText(label);
}

void CounterSelector::setUnit(const QString& unit) {
    m_unit = unit;
    m_valueLabel->setText(valueText());
}

QString CounterSelector::valueText() const {
    // An empty unit leaves no trailing space: 3 with the unit "h" reads "3 h", without one just
    // "3".
    return m_unit.isEmpty() ? QString::number(m_value) : QString::number(m_value) + QLatin1Char(' ') + m_unit;
}

void CounterSelector::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The one-pixel border is centred on the path, so half a pixel of inset keeps it whole inside
    // the widget instead of cut at the edge.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    p.fillPath(shape, theme::colour(theme::Role::Background));
    p.setPen(theme::colour(theme::Role::Line));
    p.drawPath(shape);
}

} // namespace korvanta::ui
