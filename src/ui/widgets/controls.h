#pragma once

#include "ui/theme/theme.h"

#include <QFont>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace korvanta::ui {

// Small factories for the themed controls, so that every screen gets the same shapes.
enum class ButtonKind {
    Filled,
    Tonal,
    Outlined,
    Text,
    Chip,       // a single-choice chip: the selected one in the accent at 15 %
    FilterChip, // a filter chip with an icon: the selected one filled with the accent
    Segment,
    Danger, // a text button in the danger colour
};

QLabel* makeLabel(const QString& text, int pixelSize, QFont::Weight weight = QFont::Normal,
                  theme::Tone tone = theme::Tone::Normal, QWidget* parent = nullptr);

// A button; the icon (a Material name, optional) is drawn in the colour of the button's label
// (a filter chip's icon in the info colour until it is selected).
QPushButton* makeButton(const QString& text, ButtonKind kind, const QString& icon = {}, QWidget* parent = nullptr);

// An outlined button in a tone (theme::setTone) takes the tone's colour for its label, icon and
// border: a device card's button shows its device state's colour.

// A borderless icon button with a tooltip.
QToolButton* makeIconButton(const QString& icon, const QString& toolTip, const QColor& colour, int iconSize = 22,
                            QWidget* parent = nullptr);

// A round outlined icon button (the counter's minus and plus).
QToolButton* makeRoundButton(const QString& icon, const QColor& colour, QWidget* parent = nullptr);

// A 1-pixel horizontal line in the line colour.
QFrame* makeDivider(QWidget* parent = nullptr);

} // namespace korvanta::ui
