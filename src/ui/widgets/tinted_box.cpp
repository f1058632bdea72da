/*
 * Paints a rounded fill behind a row of content, and repaints on setFill when the colour differs
 * from the current one.
 */
#include "ui/widgets/tinted_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace korvanta::ui {

TintedBox::TintedBox(const QColor& fill, int radius, int padding, QWidget* parent)
    : QFrame(parent), m_fill(fill), m_radius(radius), m_layout(new QHBoxLayout(this)) {
    m_layout->setContentsMargins(padding, padding, padding, padding);
    m_layout->setSpacing(10);
}

void TintedBox::setFill(const QColor& fill) {
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

void TintedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The shape spans the full rectangle, since there is no border stroke that would need room at
    // the edges.
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.fillPath(shape, m_fill);
}

} // namespace korvanta::ui
