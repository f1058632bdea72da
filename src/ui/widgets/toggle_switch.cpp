/*
 * Draws a two-state switch on top of QAbstractButton, which handles the clicks and keeps the
 * checked state. The constructor makes the button checkable and fixes its size. Painting reads the
 * checked, enabled and focus states afresh, so nothing about the look is stored here.
 */
#include "ui/widgets/toggle_switch.h"

#include "ui/theme/theme.h"

#include <QPainter>
#include <QStyle>

namespace korvanta::ui {

using theme::Role;

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::StrongFocus);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of one pixel keeps the outline inside the widget and leaves room for the focus
    // ring around it.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const bool on = isChecked();
    p.setPen(QPen(theme::colour(on ? Role::Accent : Role::Line), 1));
    p.setBrush(on ? theme::colour(Role::Accent) : theme::colour(Role::Background));
    p.drawRoundedRect(track, radius, radius);
    if (hasFocus()) {
        p.setPen(QPen(theme::colour(Role::Accent, 0.6), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1, radius + 1);
    }
    // Worked out for left to right (off at the left), then mirrored.
    const int knob = height() - 8;
    // At the fixed size of 44 by 24 the knob is 16 wide, so its left edge is at 4 when off and at
    // 44 - 4 - 16 = 24 when on.
    const QRect logical(on ? width() - 4 - knob : 4, 4, knob, knob);
    const QRect placed = QStyle::visualRect(layoutDirection(), rect(), logical);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? theme::colour(Role::OnAccent) : theme::colour(isEnabled() ? Role::Muted : Role::Line));
    p.drawEllipse(placed);
}

} // namespace korvanta::ui
