/*
 * Draws a reading centred in a widget whose size comes from the font and a sample text, never from
 * the reading itself.
 */
#include "ui/widgets/clock_face.h"

#include <QFontDatabase>
#include <QPainter>

namespace korvanta::ui {

ClockFace::ClockFace(int pixelSize, QWidget* parent) : QWidget(parent) {
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(pixelSize);
    digits.setBold(true);
    digits.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    setFont(digits);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The painter takes its text direction from the widget; in right-to-left the minus of
    // "-00:05:00" would move to the other end.
    setLayoutDirection(Qt::LeftToRight);
}

void ClockFace::setReading(const QString& text, const QColor& colour) {
    if (text == m_text && colour == m_colour)
        return;
    m_text = text;
    m_colour = colour;
    update();
}

QSize ClockFace::sizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("-00:00:00")), fontMetrics().height()};
}

QSize ClockFace::minimumSizeHint() const {
    // A width of zero lets a narrow page squeeze the clock instead of being held open by it.
    return {0, fontMetrics().height()};
}

void ClockFace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_colour);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace korvanta::ui
