/*
 * Builds a row that acts as a button but paints itself. The constructor lays out the leading
 * widget and the two labels, and paintEvent() draws the rounded panel behind them. The enter and
 * leave handlers set the hover flag and request the repaint that shows it.
 */
#include "ui/widgets/list_row.h"

#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace korvanta::ui {

ListRow::ListRow(QWidget* leading, const QString& title, const QString& subtitle, QWidget* parent)
    : QAbstractButton(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    if (leading) {
        // The row becomes the parent and so deletes the widget along with itself.
        leading->setParent(this);
        row->addWidget(leading, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = makeLabel(title, theme::kBody, QFont::Bold, theme::Tone::Normal, this);
    m_subtitle = makeLabel(subtitle, 11, QFont::Normal, theme::Tone::Muted, this);
    // A hidden label takes no height in the layout. This is decided only here, so a caller that
    // fills in a subtitle later through subtitleLabel() must also show the label.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    // Mouse events pass through the labels to the row, so a press on the text counts as a press on
    // the button.
    for (QLabel* label : {m_title, m_subtitle})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
}

QSize ListRow::sizeHint() const {
    return layout()->sizeHint();
}

void ListRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel in on each side keeps the outline inside the widget and centred on whole
    // pixels.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(shape, theme::colour(theme::Role::Panel));
    p.setPen(theme::colour(m_hovered ? theme::Role::Muted : theme::Role::Line, m_hovered ? 0.5 : 1.0));
    p.drawPath(shape);
}

void ListRow::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ListRow::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace korvanta::ui
