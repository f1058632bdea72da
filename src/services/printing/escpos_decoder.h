#pragma once

#include <QByteArray>
#include <QImage>

#include <stdexcept>
#include <string>
#include <vector>

namespace korvanta::printing {

// What a printer does with one piece of an ESC/POS stream.
struct PrintedElement {
    enum class Kind {
        Image, // a raster image (GS v 0), printed at once
        Line,  // a line feed, printing the characters received before it (possibly none)
        Feed,  // ESC d n: print what is pending, then n empty lines
        Cut,   // GS V: cut the paper
    };
    enum class Alignment { Left = 0, Centre = 1, Right = 2 };

    Kind kind = Kind::Line;
    Alignment alignment = Alignment::Left;
    QImage image;    // Image: 8-bit grey, black dots are 0, white 255
    QByteArray text; // Line: the characters of the line, in the printer's code page
    int lines = 0;   // Feed
    bool fullCut = true;
};

// A stream this decoder cannot follow: a truncated command or one it does not know.
class EscPosFormatError : public std::runtime_error {
public:
    EscPosFormatError(qsizetype offset, const std::string& what)
        : std::runtime_error(what + " at byte " + std::to_string(offset)), m_offset(offset) {}
    qsizetype offset() const { return m_offset; }

private:
    qsizetype m_offset;
};

// A capture larger than the decoder reads, or an image wider than any receipt paper: decoding it
// would take memory out of all proportion to a receipt (each raster byte becomes eight pixels).
class EscPosTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest capture read: a long day of receipts is far below it.
inline constexpr qsizetype kLargestEscPosStream = 16 * 1024 * 1024;
// The widest raster image accepted, in dots: the widest roll (112 mm) has 832.
inline constexpr int kWidestEscPosImage = 1024;

// Follows a captured stream as a receipt printer would: raster images, characters and line
// feeds, feeds and cuts, with the alignment in force. Commands that change only how characters
// look (bold, size, code page) are accepted and ignored. Throws EscPosFormatError, and
// EscPosTooLarge beyond the limits above.
std::vector<PrintedElement> decodeEscPos(const QByteArray& bytes);

} // namespace korvanta::printing
