/*
 * Paints the named icons as glowing tiles, entirely by code. One constant table ties each name to
 * an icon and a colour role, and names(), glyphOf() and paint() all read it. paint() works from
 * back to front: halo, tile body, light, rim, the glyph's glow and last the glyph. Both glows come
 * from glow(), which blurs whatever its callback draws by shrinking and enlarging it.
 */
#include "ui/icons/nav_icon_art.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <functional>

namespace korvanta::ui::navIconArt {
namespace {

using theme::Role;

// Holds a role rather than a colour, so the table can be constant and the theme is asked at the
// time of painting.
struct Art {
    const char* name;
    const char* icon;
    Role colour;
};

// names() lists the entries in this order. A name must appear once, because the lookup stops at
// the first match.
constexpr Art kArt[] = {
    {"dashboard", icons::kDashboard, Role::Accent},
    {"groups", icons::kGroups, Role::Info},
    {"bookings", icons::kEventAvailableOutlined, Role::Booked},
    {"devices", icons::kSportsEsports, Role::Accent},
    {"customers", icons::kPeople, Role::Info},
    {"history", icons::kHistory, Role::Warning},
    {"reports", icons::kInsights, Role::Info},
    {"staff", icons::kBadgeOutlined, Role::Booked},
    {"activity", icons::kReceiptLongOutlined, Role::Warning},
    {"protection", icons::kVerifiedUser, Role::Accent},
    {"settings", icons::kSettings, Role::Info},
    {"food", icons::kRestaurantMenu, Role::Warning},
    {"operations", icons::kBolt, Role::Accent},
    {"more", icons::kApps, Role::Highlight},
    {"search", icons::kSearch, Role::Info},
    {"offline", icons::kCloudOffOutlined, Role::Danger},
    {"locked", icons::kLock, Role::Danger},
    {"revenue", icons::kPaymentsOutlined, Role::Warning},
    {"timer", icons::kTimer, Role::Accent},
    {"queue", icons::kQueueRounded, Role::Booked},
    {"battery", icons::kBatteryChargingFullRounded, Role::Accent},
    {"notification", icons::kNotificationsActiveOutlined, Role::Warning},
    {"storefront", icons::kStorefront, Role::Info},
    {"palette", icons::kPaletteOutlined, Role::Highlight},
};

// The match is exact, case included. The pointer leads into the constant table, so it stays valid;
// an unknown name gives null, which callers must check.
const Art* artNamed(const QString& name) {
    for (const Art& art : kArt)
        if (name == QLatin1String(art.name))
            return &art;
    return nullptr;
}

QPainterPath tilePath(const QRectF& rect) {
    QPainterPath path;
    // The corner follows the tile's width, so the shape looks alike at all sizes: a tile 80 wide
    // gets a radius of 24.
    const qreal radius = rect.width() * 0.3;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A soft glow: the shape drawn small and scaled back up, which blurs it cheaply.
QImage glow(int size, const std::function<void(QPainter&, qreal scale)>& draw, int shrink) {
    // A larger shrink means a softer blur. With shrink 10, size 240 draws on 24 pixels, while size
    // 48 would get 4 and is raised to 8.
    const int small = qMax(8, size / shrink);
    QImage layer(small, small, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    layer.fill(Qt::transparent);
    {
        // The inner block ends the painter before the layer is read for scaling.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        // The callback gets the ratio of small to full size, so it can scale the painter and keep
        // using full-size coordinates.
        draw(p, qreal(small) / size);
    }
    // The extra trip through half size smooths the enlarged pixels further: 100 with shrink 10
    // goes 10, 100, 50, 100.
    return layer.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(size / 2, size / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QStringList names() {
    QStringList list;
    for (const Art& art : kArt)
        list << QString::fromLatin1(art.name);
    return list;
}

QString glyphOf(const QString& name) {
    const Art* art = artNamed(name);
    return art ? QString::fromLatin1(art->icon) : QString();
}

QImage paint(const QString& name, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const Art* art = artNamed(name);
    // An unknown name yields a fully transparent image of the requested size, not a null one.
    if (!art)
        return image;

    const QColor colour = theme::colour(art->colour);
    const QString glyph = icons::glyphFor(QString::fromLatin1(art->icon));
    // A tenth of the size stays free on each side for the halo to spread into: at 100 the tile
    // runs from 10 to 90.
    const QRectF tile = QRectF(0, 0, size, size).adjusted(size * 0.1, size * 0.1, -size * 0.1, -size * 0.1);
    const int glyphSize = qRound(size * 0.44);

    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    // The halo around the tile.
    const QImage halo = glow(
        size,
        [&](QPainter& g, qreal scale) {
            g.scale(scale, scale);
            g.fillPath(tilePath(tile.adjusted(2, 2, -2, -2)), theme::colour(art->colour, 0.55));
        },
        10);
    p.drawImage(0, 0, halo);

    // The tile: a dark body lit from its top corner by the colour, with a bright rim.
    const QPainterPath body = tilePath(tile);
    p.fillPath(body, theme::colour(theme::Role::Panel));
    QRadialGradient light(tile.topLeft() + QPointF(tile.width() * 0.3, tile.height() * 0.15), tile.width() * 1.1);
    light.setColorAt(0, theme::colour(art->colour, 0.34));
    light.setColorAt(1, theme::colour(art->colour, 0.08));
    p.fillPath(body, light);
    QLinearGradient rim(tile.topLeft(), tile.bottomRight());
    rim.setColorAt(0, theme::colour(art->colour, 0.95));
    rim.setColorAt(1, theme::colour(art->colour, 0.35));
    // The rim grows with the icon but never drops under 1.5: size 96 gives 2, while 48 would give
    // 1 and gets 1.5. Below 72 the minimum applies.
    p.setPen(QPen(QBrush(rim), qMax(1.5, size / 48.0)));
    p.drawPath(body);

    // The glyph, with its own glow beneath it.
    const QImage glyphGlow = glow(
        size,
        [&](QPainter& g, qreal scale) {
            g.scale(scale, scale);
            // The same font size and rectangle serve the glow and the sharp glyph, which keeps the
            // two aligned.
            g.setFont(theme::iconFont(glyphSize));
            g.setPen(theme::colour(art->colour, 0.9));
            g.drawText(tile, Qt::AlignCenter, glyph);
        },
        6);
    p.drawImage(0, 0, glyphGlow);
    // Drawn last, over its own glow, and a little lighter than the role's colour so that it stands
    // out from it.
    p.setFont(theme::iconFont(glyphSize));
    p.setPen(colour.lighter(115));
    p.drawText(tile, Qt::AlignCenter, glyph);
    return image;
}

} // namespace korvanta::ui::navIconArt
