#pragma once

#include "services/printing/escpos_decoder.h"

#include <QImage>

#include <vector>

namespace korvanta::printing {

// Draws decoded elements as the paper would come out of the printer, one image pixel per dot.
// Characters use a 12 by 24 dot cell and a line advances 30 dots, as a printer's own font does;
// a cut is shown as a dashed line. `paperDots` 0 takes the widest image, or a 58 mm roll when
// the characters fit on one and a 80 mm roll otherwise.
// The longest paper drawn, in dots: eight metres of a roll. Throws EscPosTooLarge beyond it.
inline constexpr int kLongestPaper = 65536;
QImage renderPaper(const std::vector<PrintedElement>& elements, int paperDots = 0);

} // namespace korvanta::printing
