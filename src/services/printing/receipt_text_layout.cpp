#include "services/printing/receipt_text_layout.h"

#include <QFont>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace korvanta::printing {
namespace {

// Anti-aliased edges are cut at half grey: thermal dots are either burnt or not.
constexpr int kInkThreshold = 128;

// Glyphs may reach slightly past their advance (Arabic initial forms do, at the right end of a
// line); this much blank at each side keeps them whole.
constexpr int kSideBearing = 4;

QImage thresholded(const QImage& grey) {
    QImage image = grey.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            row[x] = row[x] < kInkThreshold ? 0 : 255;
    }
    return image;
}

} // namespace

std::vector<QImage> layoutTextLines(const QString& text, const TextStyle& style, int width, const QString& family) {
    QFont font(family);
    font.setPixelSize(style.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(style.weight));

    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // Metrics of an image, not of a screen: the receipt looks the same with or without a display.
    QImage reference(1, 1, QImage::Format_Grayscale8);
    QTextLayout layout(text, font, &reference);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(std::max(1, width - 2 * kSideBearing));
    layout.endLayout();

    std::vector<QImage> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const int height = std::max(1, static_cast<int>(std::ceil(line.height())));
        QImage image(width, height, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setPen(Qt::black);
            line.draw(&painter, QPointF(kSideBearing, -line.y()));
        }
        lines.push_back(thresholded(image));
    }
    return lines;
}

} // namespace korvanta::printing
