/*
 * A small panel with an icon beside a number and its caption. The number starts at 0 and changes
 * through setValue, while paintEvent draws the background and the border beneath the child
 * widgets.
 */
#include "ui/pages/operations/floor_counter.h"

#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/semantic_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace korvanta::ui {

FloorCounter::FloorCounter(const QString& label, const QString& icon, const QColor& colour, QWidget* parent)
    : QFrame(parent), m_colour(colour) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(semanticIcon(icon, 38, colour, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_value = makeLabel(QStringLiteral("0"), 24, QFont::ExtraBold, theme::Tone::Normal, this);
    m_value->setObjectName(QStringLiteral("counterValue"));
    m_label = makeLabel(label, 11, QFont::Normal, theme::Tone::Muted, this);
    m_label->setObjectName(QStringLiteral("counterLabel"));
    texts->addWidget(m_value);
    texts->addWidget(m_label);
    row->addLayout(texts, 1);
}

void FloorCounter::setValue(int value) {
    const QString text = QString::number(value);
    // The page sets its counters on every refill, mostly with the number they already show; an
    // equal text leaves the label alone.
    if (m_value->text() != text)
        m_value->setText(text);
}

void FloorCounter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A line one pixel wide runs half a pixel to either side of its path, so the inset of 0.5
    // keeps the whole border inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(shape, theme::colour(theme::Role::Panel));
    QColor border = m_colour;
    border.setAlphaF(0.18);
    p.setPen(border);
    p.drawPath(shape);
}

} // namespace korvanta::ui
