#pragma once

#include <QImage>

namespace korvanta::ui::appIconArt {

// The program's own icon for the desktop (menus, task bars, the software centre): a game
// controller glowing in the theme's accent on a dark rounded tile with a neon rim, drawn by code
// so that it follows the colour table. Small sizes leave out the glow, which would only blur them.
// Needs the product fonts. size x size pixels, transparent around the tile.
QImage paint(int size);

} // namespace korvanta::ui::appIconArt
