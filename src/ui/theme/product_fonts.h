#pragma once

// The product fonts live in their own library (src/fonts) so that receipts are drawn with the
// same faces as the screens; the user interface keeps its familiar names for them.
#include "fonts/product_fonts.h"

namespace korvanta::ui {

using fonts::FontLoadError;
using fonts::loadProductFonts;
using fonts::productFontFiles;

} // namespace korvanta::ui
