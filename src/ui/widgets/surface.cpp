/*
 * Lays content out in a column with equal margins and paints the panel behind it through
 * paintPanel, which other widgets can use too. The fill is a stored colour, read from the theme
 * once by the first constructor, whereas the border colour is looked up at each paint.
 */
#include "ui/widgets/surface.h"

#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace korvanta::ui {

Surface::Surface(int padding, QWidget* parent) : Surface(padding, theme::colour(theme::Role::Panel), parent) {}

Surface::Surface(int padding, const QColor& fill, QWidget* parent)
    : QFrame(parent), m_layout(new QVBoxLayout(this)), m_fill(fill) {
    m_layout->setContentsMargins(padding, padding, padding, padding);
    m_layout->setSpacing(0);
}

void Surface::setFill(const QColor& fill) {
    m_fill = fill;
    update();
}

void Surface::paintEvent(QPaintEvent*) {
    paintPanel(*this, kRadius, m_fill);
}

// Call this from the widget's own paintEvent, because it opens a painter on the widget. The
// half-pixel inset keeps the 1-pixel border inside the widget's edges.
void paintPanel(QWidget& widget, qreal radius, const QColor& fill) {
    QPainter p(&widget);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(shape, fill);
    p.setPen(QPen(theme::colour(theme::Role::Line), 1));
    p.drawPath(shape);
}

} // namespace korvanta::ui
