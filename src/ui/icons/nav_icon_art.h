#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace korvanta::ui {

// The program's own artwork for the navigation images: a Material glyph on a glowing rounded
// tile in one of the theme's colours, drawn by code at build time so that the look follows the
// colour table.
namespace navIconArt {

// The 24 image names, in the order the navigation and the image table use them.
QStringList names();

// The Material icon drawn on the image of that name; empty for an unknown name.
QString glyphOf(const QString& name);

// Draws one image, size x size pixels with a transparent surround. Needs the product fonts.
QImage paint(const QString& name, int size);

} // namespace navIconArt
} // namespace korvanta::ui
