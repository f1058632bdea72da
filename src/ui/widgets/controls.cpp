/*
 * Makes the themed labels, buttons and dividers. Buttons and dividers carry a "kind" property that
 * tells the style sheet which look to give them, while fonts, cursors and fixed sizes are set in
 * code. A text button without an icon is a plain QPushButton; with one it is an IconTextButton,
 * which has the style draw an empty shape and then paints the icon and label over it. Those
 * painted colours come from labelColour(), so a change to label colours in the style sheet has to
 * be repeated there.
 */
#include "ui/widgets/controls.h"

#include "ui/theme/icons.h"
#include "ui/widgets/material_icon.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolButton>

namespace korvanta::ui {
namespace {

using theme::Role;

// These names are the values of the "kind" property, so renaming one means changing the style
// sheet with it. The return after the switch serves values outside the enumeration.
const char* kindName(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Filled:
        return "filled";
    case ButtonKind::Tonal:
        return "tonal";
    case ButtonKind::Outlined:
        return "outlined";
    case ButtonKind::Text:
        return "text";
    case ButtonKind::Chip:
        return "chip";
    case ButtonKind::FilterChip:
        return "filterChip";
    case ButtonKind::Segment:
        return "segment";
    case ButtonKind::Danger:
        return "danger";
    }
    return "text";
}

// The label colour of a button of that kind in its present state, as the style sheet gives it.
QColor labelColour(ButtonKind kind, bool checked, bool enabled) {
    // Disabled is settled before the kind, so a checked chip that is disabled looks muted like the
    // others.
    if (!enabled)
        return kind == ButtonKind::Filled ? theme::colour(Role::OnAccent, 0.8) : theme::colour(Role::Muted, 0.55);
    switch (kind) {
    case ButtonKind::Filled:
        return theme::colour(Role::OnAccent);
    case ButtonKind::Outlined:
        return theme::colour(Role::White);
    case ButtonKind::Chip:
        return theme::colour(checked ? Role::Accent : Role::Text);
    case ButtonKind::FilterChip:
        // A checked filter chip is filled with the accent, so its label takes the window's
        // background colour to stand out from the fill.
        return theme::colour(checked ? Role::Background : Role::Text);
    case ButtonKind::Danger:
        return theme::colour(Role::Danger);
    case ButtonKind::Segment:
        return theme::colour(checked ? Role::Accent : Role::Muted);
    case ButtonKind::Tonal:
    case ButtonKind::Text:
        return theme::colour(Role::Accent);
    }
    return theme::colour(Role::Accent);
}

// A themed button with a Material icon: the style sheet draws its shape, and the icon and the
// label are drawn here as one centred group with the icon at the start side, which the style
// sheet's own icon placement does not do in right-to-left.
class IconTextButton : public QPushButton {
public:
    IconTextButton(const QString& text, ButtonKind kind, const QString& icon, QWidget* parent)
        : QPushButton(text, parent), m_kind(kind), m_icon(icon), m_iconSize(kind == ButtonKind::FilterChip ? 16 : 18) {}

    // The base class knows nothing of the icon, which is never set on the button, so its room is
    // added here: a base width of 90 with an 18 pixel icon and the gap of 8 becomes 116.
    QSize sizeHint() const override {
        const QSize base = QPushButton::sizeHint();
        return {base.width() + m_iconSize + kGap, qMax(base.height(), m_iconSize)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // With text and icon emptied, the style draws only the shape; otherwise the label would
        // appear twice.
        option.text.clear();
        option.icon = QIcon();
        painter.drawControl(QStyle::CE_PushButton, option);

        QColor colour = labelColour(m_kind, isChecked(), isEnabled());
        // A tone counts only for an enabled outlined button; once disabled, it keeps the muted
        // colour chosen above.
        if (const auto tone = theme::toneOf(this); tone && m_kind == ButtonKind::Outlined && isEnabled())
            colour = theme::colour(theme::roleOf(*tone));
        QColor iconColour = colour;
        if (m_kind == ButtonKind::FilterChip && !isChecked())
            iconColour = theme::colour(Role::Info);
        // Icon, gap and text are centred as one group: in a button 140 wide with a text of 60 and
        // an icon of 18, the group is 86 and starts at 27. Mirrored for right-to-left, the icon's
        // left edge lands at 95.
        const int textWidth = fontMetrics().horizontalAdvance(text());
        const int groupWidth = m_iconSize + kGap + textWidth;
        const int left = (width() - groupWidth) / 2;
        // Worked out for left to right (icon first), then mirrored.
        const QRect iconRect = QStyle::visualRect(layoutDirection(), rect(),
                                                  QRect(left, (height() - m_iconSize) / 2, m_iconSize, m_iconSize));
        const QRect textRect =
            QStyle::visualRect(layoutDirection(), rect(), QRect(left + m_iconSize + kGap, 0, textWidth + 1, height()));
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(iconColour);
        painter.setFont(theme::iconFont(m_iconSize));
        painter.drawText(iconRect, Qt::AlignCenter, icons::glyphFor(m_icon));
        // The icon was drawn in the icon font and perhaps another colour, so both pen and font are
        // set again for the label.
        painter.setPen(colour);
        painter.setFont(font());
        painter.drawText(textRect, Qt::AlignCenter, text());
    }

private:
    static constexpr int kGap = 8;
    ButtonKind m_kind;
    QString m_icon;
    int m_iconSize;
};

} // namespace

QLabel* makeLabel(const QString& text, int pixelSize, QFont::Weight weight, theme::Tone tone, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A label aligns by its own text's direction: pin it to the start side of the layout, so that a
    // Latin name ("PS5 1") lines up with the Arabic texts around it.
    const Qt::Alignment start = QGuiApplication::layoutDirection() == Qt::RightToLeft
                                    ? Qt::AlignRight | Qt::AlignAbsolute
                                    : Qt::AlignLeft | Qt::AlignAbsolute;
    // The side was already chosen from the application's direction; AlignAbsolute keeps Qt from
    // mirroring it a second time. The direction is read once, when the label is made.
    label->setAlignment(start | Qt::AlignVCenter);
    label->setFont(theme::font(pixelSize, weight));
    if (tone != theme::Tone::Normal)
        theme::setTone(label, tone);
    return label;
}

QPushButton* makeButton(const QString& text, ButtonKind kind, const QString& icon, QWidget* parent) {
    // Only the icon version paints its own label; without an icon the style draws everything.
    auto* button = icon.isEmpty() ? new QPushButton(text, parent) : new IconTextButton(text, kind, icon, parent);
    // Set before the button is first shown, so the style sheet finds it when the button is
    // polished; changing it later would need the style to be applied again.
    button->setProperty("kind", QByteArray(kindName(kind)));
    const bool bold = kind == ButtonKind::Filled || kind == ButtonKind::Tonal;
    const bool chip = kind == ButtonKind::Chip || kind == ButtonKind::FilterChip;
    button->setFont(theme::font(chip ? 11 : theme::kBody, bold ? QFont::ExtraBold : QFont::Bold));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QToolButton* makeIconButton(const QString& icon, const QString& toolTip, const QColor& colour, int iconSize,
                            QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setProperty("kind", QByteArray("icon"));
    // The colour goes into the image here, so showing another colour means setting a new icon.
    button->setIcon(materialIconImage(icon, iconSize, colour));
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    // Leaves 8 pixels around the icon on each side: the default 22 gives a square of 38.
    button->setFixedSize(iconSize + 16, iconSize + 16);
    return button;
}

QToolButton* makeRoundButton(const QString& icon, const QColor& colour, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setProperty("kind", QByteArray("round"));
    button->setIcon(materialIconImage(icon, 20, colour));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setProperty("kind", QByteArray("divider"));
    // Only the height is fixed; the width comes from the layout the line is put in.
    line->setFixedHeight(1);
    return line;
}

} // namespace korvanta::ui
