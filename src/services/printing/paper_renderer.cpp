/*
 * Draws decoded elements onto one white image, as the paper would leave the printer. The width is
 * fixed first, then the heights are summed to size the image, and a second pass draws each element
 * and moves down by the same height. heightOf() serves both passes, so the image always fits what
 * is drawn. Paper beyond the length limit is refused before memory is taken for it.
 */
#include "services/printing/paper_renderer.h"

#include "services/printing/paper_format.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace korvanta::printing {
namespace {

constexpr int kCharacterWidth = 12;
constexpr int kCharacterHeight = 24;
constexpr int kLineAdvance = 30;
constexpr int kCutAdvance = 16;
constexpr int kMargin = 16; // blank paper above the first and below the last element

// Guesses the roll when the caller gives no width. The widest image decides if there is one.
// Otherwise the longest line does: 32 characters still fit 384 dots, 33 call for 576.
int widthFor(const std::vector<PrintedElement>& elements) {
    int widest = 0;
    qsizetype longestLine = 0;
    for (const PrintedElement& element : elements) {
        if (element.kind == PrintedElement::Kind::Image)
            widest = std::max(widest, element.image.width());
        if (element.kind == PrintedElement::Kind::Line)
            longestLine = std::max(longestLine, element.text.size());
    }
    if (widest > 0)
        return widest;
    return longestLine > kPaper58.characters ? kPaper80.dots : kPaper58.dots;
}

int heightOf(const PrintedElement& element) {
    switch (element.kind) {
    case PrintedElement::Kind::Image:
        return element.image.height();
    case PrintedElement::Kind::Line:
        return kLineAdvance;
    case PrintedElement::Kind::Feed:
        // A feed of 3 takes 90 dots.
        return element.lines * kLineAdvance;
    case PrintedElement::Kind::Cut:
        return kCutAdvance;
    }
    return 0;
}

// The left edge in dots: 120 dots centred on 384 start at (384 - 120) / 2 = 132. Content wider
// than the paper starts at 0 and is clipped on the right.
int startFor(PrintedElement::Alignment alignment, int paperWidth, int width) {
    switch (alignment) {
    case PrintedElement::Alignment::Left:
        return 0;
    case PrintedElement::Alignment::Centre:
        return std::max(0, (paperWidth - width) / 2);
    case PrintedElement::Alignment::Right:
        return std::max(0, paperWidth - width);
    }
    return 0;
}

void drawCharacters(QPainter& painter, const PrintedElement& line, int paperWidth, int top) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Latin-1 gives one character per byte, so the text length equals the number of cells on the
    // printer.
    const QString text = QString::fromLatin1(line.text);
    const int left = startFor(line.alignment, paperWidth, int(text.size()) * kCharacterWidth);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Each character gets its own cell, which keeps the printer's 12-dot columns whatever the
        // screen font's real widths are. The 24-dot cell sits 3 dots below the top of its 30-dot
        // line.
        const QRect cell(left + int(i) * kCharacterWidth, top + (kLineAdvance - kCharacterHeight) / 2, kCharacterWidth,
                         kCharacterHeight);
        painter.drawText(cell, Qt::AlignCenter, QString(text[i]));
    }
}

} // namespace

// A paperDots of 0 or less means the width is worked out from the elements.
QImage renderPaper(const std::vector<PrintedElement>& elements, int paperDots) {
    const int width = paperDots > 0 ? paperDots : widthFor(elements);
    // Summed wide: a stream of feeds alone would overflow an int long before memory runs out.
    qint64 length = 2 * kMargin;
    for (const PrintedElement& element : elements)
        length += heightOf(element);
    // Checked before the cast to int and before the image is allocated. One line and one cut make
    // 32 + 30 + 16 = 78 dots.
    if (length > kLongestPaper)
        throw EscPosTooLarge("the paper would be " + std::to_string(length) + " dots long; at most " +
                             std::to_string(kLongestPaper) + " are drawn");
    const int height = static_cast<int>(length);

    QImage paper(width, height, QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    int top = kMargin;
    for (const PrintedElement& element : elements) {
        switch (element.kind) {
        case PrintedElement::Kind::Image:
            painter.drawImage(startFor(element.alignment, width, element.image.width()), top, element.image);
            break;
        case PrintedElement::Kind::Line:
            drawCharacters(painter, element, width, top);
            break;
        case PrintedElement::Kind::Feed:
            break;
        case PrintedElement::Kind::Cut: {
            QPen pen(QColor(0x90, 0x90, 0x90), 2, Qt::DashLine);
            painter.setPen(pen);
            // A cut is shown as a dashed grey line halfway down its 16 dots, and drawing continues
            // below it on the same image.
            painter.drawLine(0, top + kCutAdvance / 2, width, top + kCutAdvance / 2);
            break;
        }
        }
        // Feeds draw nothing, so this step alone leaves their blank space.
        top += heightOf(element);
    }
    return paper;
}

} // namespace korvanta::printing
