/*
 * The text is decoded once per change in setImage, which keeps the pixmap; paintEvent scales and
 * clips that kept pixmap, while a child icon fills the square whenever the pixmap is null.
 */
#include "ui/pages/food/product_image.h"

#include "ui/widgets/korvanta_nav_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace korvanta::ui {

ProductImage::ProductImage(int size, QWidget* parent)
    : QWidget(parent), m_size(size), m_fallback(new KorvantaNavIcon(QStringLiteral("food"), true, size, this)) {
    setObjectName(QStringLiteral("productImage"));
    setFixedSize(size, size);
}

QPixmap ProductImage::decode(const QString& base64) {
    QPixmap picture;
    // Strict decoding gives an empty array for malformed text, so the pixmap stays null.
    const QByteArray bytes =
        QByteArray::fromBase64(base64.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    return picture;
}

void ProductImage::setImage(const std::optional<QString>& base64) {
    if (base64 == m_image)
        return;
    m_image = base64;
    m_picture = base64 ? decode(*base64) : QPixmap();
    m_fallback->setVisible(m_picture.isNull());
    update();
}

void ProductImage::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    // The corner grows with the square: 10 at size 48, 5 at 24.
    const qreal radius = 10.0 * m_size / 48;
    clip.addRoundedRect(QRectF(rect()), radius, radius);
    p.setClipPath(clip);
    // Cover the square: scale until both sides fill it, then show the middle.
    const QPixmap scaled = m_picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // The offsets are zero or negative: a 100x50 picture in a 48 square becomes 96x48 and is drawn
    // at x = -24.
    p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

} // namespace korvanta::ui
