/*
 * Draws a rounded track and a fill whose length follows one stored share. The setters store a
 * value and ask for a repaint when it differs from the old one; paintEvent then takes the fill
 * from fillRect, so the painted fill and the one callers can query agree.
 */
#include "ui/widgets/share_bar.h"

#include "ui/theme/theme.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace korvanta::ui {

ShareBar::ShareBar(const QColor& colour, int thickness, QWidget* parent)
    : QWidget(parent), m_colour(colour), m_thickness(thickness) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::setShare(double share) {
    // NaN would pass through std::clamp unchanged, so non-finite input is turned into 0 first.
    // Infinity therefore empties the bar, while a finite 1.5 fills it.
    share = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
    if (share == m_share)
        return;
    m_share = share;
    update();
}

void ShareBar::setColour(const QColor& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

QRect ShareBar::fillRect() const {
    if (m_share <= 0)
        return {};
    const QRect track(0, (height() - m_thickness) / 2, width(), m_thickness);
    // At width 160, thickness 10 and share 0.02 the length rounds to 3 and is raised to 10, the
    // round dot. The cap on the next line matters when the widget is narrower than the bar is
    // thick.
    const int length = std::max(m_thickness, int(std::lround(track.width() * m_share)));
    const QRect fromLeft(track.left(), track.top(), std::min(length, track.width()), track.height());
    // The fill grows from where reading starts: the right in Arabic.
    return QStyle::visualRect(layoutDirection(), track, fromLeft);
}

QSize ShareBar::sizeHint() const {
    return {160, m_thickness};
}

QSize ShareBar::minimumSizeHint() const {
    return {2 * m_thickness, m_thickness};
}

void ShareBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal radius = m_thickness / 2.0;
    p.setBrush(theme::colour(theme::Role::Line, 0.7));
    p.drawRoundedRect(QRectF(0, (height() - m_thickness) / 2, width(), m_thickness), radius, radius);
    if (const QRect fill = fillRect(); !fill.isEmpty()) {
        p.setBrush(m_colour);
        p.drawRoundedRect(QRectF(fill), radius, radius);
    }
}

} // namespace korvanta::ui
