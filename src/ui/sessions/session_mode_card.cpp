/*
 * Paints a card to press whose look slides between two states. The fill, border, icon and title
 * colours are blended by m_selection, a fraction from 0 to 1 that the animation writes and
 * paintEvent() reads, while m_selected holds the chosen state itself. A press does not select the
 * card: its owner answers the click by calling setSelected().
 */
#include "ui/sessions/session_mode_card.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVariantAnimation>

namespace korvanta::ui {
namespace {

using theme::Role;

// Linear in each channel, alpha included: 0.08 to 0.8 at t = 0.5 gives 0.44.
QColor blend(const QColor& from, const QColor& to, qreal t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

SessionModeCard::SessionModeCard(const QString& icon, const QString& title, const QString& hint, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_hint(hint), m_fade(new QVariantAnimation(this)) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_fade->setDuration(kAnimationMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_selection = value.toReal();
        update();
    });
}

void SessionModeCard::setSelected(bool selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_fade->stop();
    // A hidden card jumps straight to its end state, so it does not appear in mid-fade.
    if (!isVisible()) {
        m_selection = selected ? 1 : 0;
        update();
        return;
    }
    // Starts where the stopped fade left off: a card turned back at 0.4 fades from 0.4 to 0
    // without a jump.
    m_fade->setStartValue(m_selection);
    m_fade->setEndValue(selected ? 1.0 : 0.0);
    m_fade->start();
}

QSize SessionModeCard::sizeHint() const {
    return {180, 96};
}

void SessionModeCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_selection;
    QPainterPath shape;
    // Inset by half a pixel so that the one-pixel border, centred on the path, covers whole
    // pixels.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(shape, blend(theme::colour(Role::Background), theme::colour(Role::Accent, 0.08), t));
    QColor border = blend(theme::colour(Role::White, 0.08), theme::colour(Role::Accent, 0.8), t);
    // Focus shows as the full accent border, whether the card is selected or not.
    if (hasFocus())
        border = theme::colour(Role::Accent);
    p.setPen(QPen(border, 1));
    p.drawPath(shape);

    const QColor strong = blend(theme::colour(Role::Muted), theme::colour(Role::Accent), t);
    const QColor title = blend(theme::colour(Role::Text), theme::colour(Role::Accent), t);
    // Worked out for left to right, then mirrored: the icon at the start, the texts after it.
    const QRect iconBox = QStyle::visualRect(layoutDirection(), rect(), QRect(16, (height() - 30) / 2, 30, 30));
    // Leaves 58 before the text and 14 after it. In a card 180 wide the box is 108 wide, at x = 58
    // left to right and at x = 14 when mirrored.
    const QRect textBox = QStyle::visualRect(layoutDirection(), rect(), QRect(58, 14, width() - 72, height() - 28));
    p.setPen(strong);
    p.setFont(theme::iconFont(30));
    p.drawText(iconBox, Qt::AlignCenter, icons::glyphFor(m_icon));
    const Qt::Alignment start = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft);
    p.setPen(title);
    p.setFont(theme::font(16, QFont::ExtraBold));
    const int titleHeight = p.fontMetrics().height();
    p.drawText(QRect(textBox.x(), textBox.y() + 4, textBox.width(), titleHeight), int(start | Qt::AlignVCenter),
               text());
    p.setPen(theme::colour(Role::Muted));
    p.setFont(theme::font(11));
    p.drawText(QRect(textBox.x(), textBox.y() + 8 + titleHeight, textBox.width(), textBox.height() - titleHeight - 8),
               int(start | Qt::AlignTop | Qt::TextWordWrap), m_hint);
}

} // namespace korvanta::ui
