/*
 * Draws icon-font glyphs as text in two ways: a widget that repaints from its stored name, size
 * and colour, and a function that renders once into pixmaps for a QIcon. The widget's setters
 * change its state and ask for a repaint, while a finished QIcon keeps the colour it was made
 * with.
 */
#include "ui/widgets/material_icon.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPixmap>

namespace korvanta::ui {

MaterialIcon::MaterialIcon(const QString& icon, int size, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_glyphSize(size), m_colour(colour) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MaterialIcon::setIcon(const QString& icon) {
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void MaterialIcon::setColour(const QColor& colour) {
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void MaterialIcon::setGlyphSize(int pixelSize) {
    // Only the drawn glyph changes; the widget's fixed size and its size hint stay at m_size.
    m_glyphSize = pixelSize;
    update();
}

void MaterialIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(theme::iconFont(m_glyphSize));
    p.setPen(m_colour);
    p.drawText(rect(), Qt::AlignCenter, icons::glyphFor(m_icon));
}

QIcon materialIconImage(const QString& icon, int pixelSize, const QColor& colour) {
    constexpr qreal kScale = 2.0; // sharp on scaled displays too
    // For a pixelSize of 22 the pixmap has 44 x 44 device pixels, and the ratio set next lets the
    // painter go on working in 22 x 22 coordinates.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * kScale);
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(theme::iconFont(pixelSize));
    p.setPen(colour);
    p.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, icons::glyphFor(icon));
    p.end();
    QIcon result;
    result.addPixmap(pixmap, QIcon::Normal);
    result.addPixmap(pixmap, QIcon::Active);
    // Starting from a copy keeps the size and the pixel ratio. Clearing it leaves the original
    // untouched, which is then drawn back into it at 40 % opacity.
    QPixmap disabled = pixmap;
    disabled.fill(Qt::transparent);
    QPainter d(&disabled);
    d.setOpacity(0.4);
    d.drawPixmap(0, 0, pixmap);
    d.end();
    result.addPixmap(disabled, QIcon::Disabled);
    return result;
}

} // namespace korvanta::ui
