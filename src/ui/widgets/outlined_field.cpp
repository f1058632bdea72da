/*
 * Draws the frame of an input field and moves its label, leaving the editor to the subclass. A
 * focus change seen by the event filter updates m_focused, and refreshLabel() combines that with
 * isEmpty() to decide whether the label floats. setFloating() then moves m_lift, from which
 * paintEvent() works out the label's size, weight and place. Nothing here watches the content, so
 * a subclass must call refreshLabel() when it changes without a change of focus.
 */
#include "ui/widgets/outlined_field.h"

#include "ui/theme/theme.h"
#include "ui/widgets/material_icon.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVariantAnimation>

namespace korvanta::ui {
namespace {
using theme::Role;
constexpr int kRadius = 12;
constexpr int kAcross = 16;
constexpr int kDown = 15;
constexpr int kFloatingSize = 11;
} // namespace

OutlinedField::OutlinedField(const QString& label, const QString& icon, QWidget* parent)
    : QWidget(parent), m_label(label), m_layout(new QHBoxLayout(this)), m_animation(new QVariantAnimation(this)) {
    // kNotch is added at the top only, where the floating label rises above the border: 8 + 15 =
    // 23 above the editor, 15 below.
    m_layout->setContentsMargins(kAcross, kNotch + kDown, kAcross, kDown);
    m_layout->setSpacing(10);
    if (!icon.isEmpty()) {
        m_icon = new MaterialIcon(icon, 19, theme::colour(Role::Muted), this);
        m_layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setDuration(120);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_lift = value.toReal();
        update();
    });
}

void OutlinedField::watch(QWidget* editor) {
    m_editor = editor;
    editor->installEventFilter(this);
    // Focus given to the field itself goes on to the editor, which must not be null.
    setFocusProxy(editor);
}

bool OutlinedField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Set before refreshLabel(), which reads it.
        m_focused = event->type() == QEvent::FocusIn;
        if (m_icon)
            m_icon->setColour(theme::colour(m_focused ? Role::Accent : Role::Muted));
        refreshLabel();
        update();
    }
    // The event is only observed: the base class returns false, so the editor still handles it.
    return QWidget::eventFilter(watched, event);
}

void OutlinedField::refreshLabel() {
    // isEmpty() is pure virtual in this class, so this must not run before the subclass is
    // constructed.
    setFloating(m_focused || !isEmpty());
}

void OutlinedField::setFloating(bool floating) {
    if (floating == m_floating)
        return;
    m_floating = floating;
    m_animation->stop();
    // A field that is not visible takes the end state at once, so a form filled in before it is
    // shown opens with its labels in place.
    if (!isVisible()) {
        m_lift = floating ? 1 : 0;
        update();
        return;
    }
    // Starting from the current lift lets a reversed move continue from where the label stands.
    m_animation->setStartValue(m_lift);
    m_animation->setEndValue(floating ? 1.0 : 0.0);
    m_animation->start();
}

void OutlinedField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, kNotch + 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, kRadius, kRadius);
    p.fillPath(shape, theme::colour(Role::Background));

    // The label moves from the editor's line up onto the border and shrinks on the way.
    const QRect editorRect = m_editor ? m_editor->geometry() : contentsRect();
    const int restingSize = theme::kBody;
    const int size = qRound(restingSize + (kFloatingSize - restingSize) * m_lift);
    const QFont labelFont = theme::font(size, m_lift > 0.5 ? QFont::Bold : QFont::Normal);
    const QFontMetrics metrics(labelFont);
    const int textWidth = metrics.horizontalAdvance(m_label);
    const int height = metrics.height();
    const int restingTop = editorRect.center().y() - height / 2;
    // Centres the label on the border's height: a label 14 high starts at 8 - 7 = 1 and reaches
    // equally far above and below y = 8.
    const int floatingTop = kNotch - height / 2;
    const int top = qRound(restingTop + (floatingTop - restingTop) * m_lift);
    const int restingStart = editorRect.left();
    const int floatingStart = kAcross - 2;
    // Positions are worked out for left-to-right and mirrored for right-to-left.
    const int logicalEditorStart =
        layoutDirection() == Qt::RightToLeft ? width() - editorRect.right() - 1 : restingStart;
    // In a right-to-left field 300 wide whose editor has right() at 283, the logical start is 300
    // - 283 - 1 = 16. The floating start is 16 - 2 = 14, so a lift of 0.5 gives 15.
    const int start = qRound(logicalEditorStart + (floatingStart - logicalEditorStart) * m_lift);
    const QRect logical(start, top, textWidth + 1, height);
    const QRect labelRect = QStyle::visualRect(layoutDirection(), rect(), logical);

    QPen border(theme::colour(m_focused ? Role::Accent : Role::Line), m_focused ? 1.6 : 1.0);
    p.save();
    // Leaves a gap in the border, 4 wider than the label on each side, so that the line does not
    // run through the text. The restore below ends the clip, which would otherwise cut away the
    // label itself.
    if (m_lift > 0.01 && !m_label.isEmpty())
        p.setClipRegion(QRegion(rect()).subtracted(QRegion(labelRect.adjusted(-4, 0, 4, 0))));
    p.setPen(border);
    p.drawPath(shape);
    p.restore();

    if (m_label.isEmpty())
        return;
    p.setFont(labelFont);
    p.setPen(theme::colour(m_focused ? Role::Accent : Role::Muted));
    p.drawText(labelRect, int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter)), m_label);
}

} // namespace korvanta::ui
