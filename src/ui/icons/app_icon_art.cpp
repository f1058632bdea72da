#include "ui/icons/app_icon_art.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace korvanta::ui::appIconArt {
namespace {

using theme::Role;

// Below this the glow is a smear of a few pixels and the rim must be a whole pixel to show.
constexpr int kSmallestGlowingSize = 32;

QPainterPath tilePath(const QRectF& rect) {
    QPainterPath path;
    const qreal radius = rect.width() * 0.24;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The glyph's glow: the glyph drawn on a small layer and scaled up, which blurs it cheaply.
QImage glyphGlow(int size, const QRectF& area, const QString& glyph, int glyphSize) {
    const int small = qMax(8, size / 6);
    QImage layer(small, small, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter g(&layer);
        g.setRenderHint(QPainter::Antialiasing);
        g.scale(qreal(small) / size, qreal(small) / size);
        g.setFont(theme::iconFont(glyphSize));
        g.setPen(theme::colour(Role::Accent, 0.9));
        g.drawText(area, Qt::AlignCenter, glyph);
    }
    return layer.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage paint(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const bool small = size < kSmallestGlowingSize;
    const qreal margin = small ? 0.5 : size * 0.06;
    const QRectF tile = QRectF(0, 0, size, size).adjusted(margin, margin, -margin, -margin);
    const QPainterPath body = tilePath(tile);
    const QString glyph = icons::glyphFor(QString::fromLatin1(icons::kSportsEsports));
    const int glyphSize = qRound(size * (small ? 0.78 : 0.62));

    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    // The tile: the navigation column's dark, lit from its top corner by the highlight.
    QLinearGradient depth(tile.topLeft(), tile.bottomLeft());
    depth.setColorAt(0, theme::colour(Role::Panel));
    depth.setColorAt(1, theme::colour(Role::Navigation));
    p.fillPath(body, depth);
    QRadialGradient light(tile.topLeft() + QPointF(tile.width() * 0.25, tile.height() * 0.1), tile.width() * 0.9);
    light.setColorAt(0, theme::colour(Role::Highlight, 0.28));
    light.setColorAt(1, theme::colour(Role::Highlight, 0.0));
    p.fillPath(body, light);

    // The neon rim, from the accent to the highlight.
    QLinearGradient rim(tile.topLeft(), tile.bottomRight());
    rim.setColorAt(0, theme::colour(Role::Accent));
    rim.setColorAt(1, theme::colour(Role::Highlight));
    const qreal rimWidth = small ? 1.0 : size / 28.0;
    p.setPen(QPen(QBrush(rim), rimWidth));
    p.drawPath(tilePath(tile.adjusted(rimWidth / 2, rimWidth / 2, -rimWidth / 2, -rimWidth / 2)));

    // The controller, glowing.
    if (!small)
        p.drawImage(0, 0, glyphGlow(size, tile, glyph, glyphSize));
    p.setFont(theme::iconFont(glyphSize));
    p.setPen(theme::colour(Role::Accent).lighter(small ? 100 : 112));
    p.drawText(tile, Qt::AlignCenter, glyph);
    return image;
}

} // namespace korvanta::ui::appIconArt
