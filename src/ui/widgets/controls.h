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
enum class ButtonKind { Filled, Tonal, Outlined, Text, Chip, Segment };

QLabel* makeLabel(const QString& text, int pixelSize, QFont::Weight weight = QFont::Normal,
                  theme::Tone tone = theme::Tone::Normal, QWidget* parent = nullptr);

// A button; the icon (a Material name, optional) is drawn in the colour of the button's label.
QPushButton* makeButton(const QString& text, ButtonKind kind, const QString& icon = {}, QWidget* parent = nullptr);

// A borderless icon button with a tooltip.
QToolButton* makeIconButton(const QString& icon, const QString& toolTip, const QColor& colour, int iconSize = 22,
                            QWidget* parent = nullptr);

// A round outlined icon button (the counter's minus and plus).
QToolButton* makeRoundButton(const QString& icon, const QColor& colour, QWidget* parent = nullptr);

// A 1-pixel horizontal line in the line colour.
QFrame* makeDivider(QWidget* parent = nullptr);

} // namespace korvanta::ui
