/*
 * Paints a small label by hand in one colour; its size comes from the text and the badge's own
 * font, so a new text asks for a new layout while a new colour only repaints.
 */
#include "ui/widgets/badge.h"

#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace korvanta::ui {
namespace {
constexpr int kAcross = 10;
constexpr int kDown = 5;
} // namespace

Badge::Badge(const QString& text, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_text(text), m_colour(colour) {
    setFont(theme::font(11, QFont::Bold));
    // Fixed both ways, so a layout gives the badge its size hint and does not stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Badge::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void Badge::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

QSize Badge::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text) + 2 * kAcross, metrics.height() + 2 * kDown};
}

void Badge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor background = m_colour;
    // Only this copy becomes faint; the text below is drawn with the untouched m_colour.
    background.setAlphaF(0.10);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 7, 7);
    p.fillPath(shape, background);
    p.setPen(m_colour);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace korvanta::ui
