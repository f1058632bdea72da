#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace korvanta::printing {

// Size in printer dots and weight (QFont::Weight) of a receipt text.
struct TextStyle {
    int pixelSize = 19;
    int weight = 400;
};

inline constexpr TextStyle kLargeText{25, 800};
inline constexpr TextStyle kNormalText{19, 400};

// Lays a text out as one right-to-left paragraph `width` dots wide, wrapping long texts, and draws
// each laid-out line black on white into its own image: `width` wide, as tall as the line, every
// pixel pure black (0) or pure white (255) in 8-bit grey. The result depends only on the text,
// style, width and family, so the same call draws the same dots anywhere.
std::vector<QImage> layoutTextLines(const QString& text, const TextStyle& style, int width, const QString& family);

} // namespace korvanta::printing
