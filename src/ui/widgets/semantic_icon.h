#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace korvanta::ui {

// The navigation image that stands for a standard Material icon, or none; the first matching
// row of the table wins.
std::optional<QString> neonNameFor(const QString& icon);

// The navigation image for the icon where there is one (active, in a square of size), else the
// plain glyph at 58 % of size in the colour (the accent when not given).
QWidget* semanticIcon(const QString& icon, int size, const QColor& colour = {}, QWidget* parent = nullptr);

} // namespace korvanta::ui
