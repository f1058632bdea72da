#pragma once

#include <QString>

namespace korvanta::ui {

// A Latin name or a number set into an Arabic line keeps its own place and order: without the
// isolating marks, "PS5 • 60 ج.م" would be read as one left-to-right run and its parts would
// change places in a right-to-left line.
inline QString isolated(const QString& text) {
    return QChar(0x2068) + text + QChar(0x2069); // first strong isolate … pop directional isolate
}

} // namespace korvanta::ui
