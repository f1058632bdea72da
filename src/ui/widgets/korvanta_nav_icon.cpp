/*
 * Draws a named image whose opacity and inset both follow one number, m_activeness. setActive()
 * starts an animation that moves this number and asks for a repaint at each step, and paintEvent()
 * reads it. The pixmaps come from a cache shared by all icons, so a change of name needs no more
 * than a repaint.
 */
#include "ui/widgets/korvanta_nav_icon.h"

#include <QDir>
#include <QHash>
#include <QPainter>
#include <QVariantAnimation>

namespace korvanta::ui {
namespace {

// Decoded once per run: the sidebar alone shows fourteen of them and redraws often.
const QPixmap& imageNamed(const QString& name) {
    // A missing image is stored too, as a null pixmap, so its warning appears once per name and
    // not at each repaint. The returned reference points into the hash, where a later insert may
    // move the entries: use it before asking for another name.
    static QHash<QString, QPixmap> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        QPixmap pixmap(QDir(KorvantaNavIcon::imageDirectory()).filePath(name + QStringLiteral(".png")));
        if (pixmap.isNull())
            qWarning("navigation image missing: %s", qPrintable(name));
        it = cache.insert(name, pixmap);
    }
    return *it;
}

} // namespace

KorvantaNavIcon::KorvantaNavIcon(const QString& name, bool active, int size, QWidget* parent)
    : QWidget(parent), m_name(name), m_active(active), m_size(size), m_activeness(active ? 1.0 : 0.0),
      m_animation(new QVariantAnimation(this)) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_activeness = value.toReal();
        update();
    });
}

void KorvantaNavIcon::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void KorvantaNavIcon::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    m_animation->stop();
    // Starts from the value now on screen, so a switch in mid-animation turns back without a jump.
    m_animation->setStartValue(m_activeness);
    m_animation->setEndValue(active ? 1.0 : 0.0);
    m_animation->start();
}

bool KorvantaNavIcon::hasImage() const {
    return !imageNamed(m_name).isNull();
}

QString KorvantaNavIcon::imageDirectory() {
    return QStringLiteral(":/assets/icons/navigation");
}

void KorvantaNavIcon::paintEvent(QPaintEvent*) {
    const QPixmap& image = imageNamed(m_name);
    if (image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Halfway, at 0.5, the opacity is 0.68 + 0.16 = 0.84 and the inset 0.5 on each side.
    p.setOpacity(0.68 + 0.32 * m_activeness);
    const qreal inset = 1.0 - m_activeness;
    p.drawPixmap(QRectF(rect()).adjusted(inset, inset, -inset, -inset), image, QRectF(image.rect()));
}

} // namespace korvanta::ui
