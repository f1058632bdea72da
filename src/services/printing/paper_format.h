#pragma once

#include "core/json.h"

namespace korvanta::printing {

// The two paper rolls a receipt printer takes. Thermal heads print 8 dots per millimetre; a 58 mm
// roll has 48 mm (384 dots) printable and a 80 mm roll 72 mm (576 dots). The printer's own font
// is 12 dots wide, which fits 32 and 48 characters on a line.
struct PaperFormat {
    int millimetres = 58;
    int dots = 384;
    int characters = 32;
};

inline constexpr PaperFormat kPaper58{58, 384, 32};
inline constexpr PaperFormat kPaper80{80, 576, 48};

// The paper of a printer configuration: 80 mm when its "paper" is 80, otherwise 58 mm.
PaperFormat paperOf(const Json& configuration);

} // namespace korvanta::printing
