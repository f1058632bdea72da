/*
 * Replaces QLabel's painting: the cut is worked out from the current width at each paint, so no
 * shortened copy is stored.
 */
#include "ui/widgets/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace korvanta::ui {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ElidedLabel::minimumSizeHint() const {
    // Two ellipses wide instead of the full text, so a layout may squeeze the label below its
    // text's width.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 2, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    // With no horizontal flag set, left stands for the logical start, which visualAlignment turns
    // to the right in a right-to-left layout.
    const Qt::Alignment logical = horizontal ? horizontal : Qt::AlignLeft;
    p.drawText(area, int(QStyle::visualAlignment(layoutDirection(), logical) | Qt::AlignVCenter), shown);
}

} // namespace korvanta::ui
