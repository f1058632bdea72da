#pragma once

#include "fonts/product_fonts.h"
#include "services/printing/escpos_decoder.h"
#include "services/printing/receipt_text_layout.h"

#include <QStringList>

#include <vector>

namespace korvanta::test {

// Reads what a printer received back into receipt lines a test can compare: every text (a run
// of centred raster images closed by an empty line feed) is named after the candidate text and
// style that draws exactly those dots; characters, feeds and cuts are named as they are.
// Anything else reads "unrecognised", so a line printed by mistake shows up in the comparison.
inline QStringList printedLines(const QByteArray& stream, const QStringList& candidates, int paperDots) {
    using printing::PrintedElement;
    const std::vector<PrintedElement> elements = printing::decodeEscPos(stream);
    const struct {
        const char* name;
        printing::TextStyle style;
    } styles[] = {{"large", printing::kLargeText}, {"normal", printing::kNormalText}};

    QStringList lines;
    std::vector<QImage> images;
    bool allCentred = true;
    for (const PrintedElement& element : elements) {
        if (element.kind == PrintedElement::Kind::Image) {
            images.push_back(element.image);
            allCentred = allCentred && element.alignment == PrintedElement::Alignment::Centre;
            continue;
        }
        if (!images.empty()) {
            QString name = QStringLiteral("unrecognised text of %1 lines").arg(images.size());
            for (const QString& candidate : candidates)
                for (const auto& style : styles)
                    if (allCentred && element.kind == PrintedElement::Kind::Line && element.text.isEmpty() &&
                        printing::layoutTextLines(candidate, style.style, paperDots,
                                                  QString::fromLatin1(korvanta::fonts::kCairoFamily)) == images)
                        name = QString::fromLatin1(style.name) + QStringLiteral(": ") + candidate;
            lines << name;
            images.clear();
            allCentred = true;
            if (element.kind == PrintedElement::Kind::Line && element.text.isEmpty())
                continue; // the feed that ends a text
        }
        switch (element.kind) {
        case PrintedElement::Kind::Line:
            lines << QStringLiteral("characters: ") + QString::fromLatin1(element.text);
            break;
        case PrintedElement::Kind::Feed:
            lines << QStringLiteral("feed %1").arg(element.lines);
            break;
        case PrintedElement::Kind::Cut:
            lines << (element.fullCut ? QStringLiteral("full cut") : QStringLiteral("partial cut"));
            break;
        case PrintedElement::Kind::Image:
            break;
        }
    }
    if (!images.empty())
        lines << QStringLiteral("unrecognised text of %1 lines, not ended").arg(images.size());
    return lines;
}

inline QString separatorOf(int characters) {
    return QStringLiteral("characters: ") + QString(characters, QLatin1Char('-'));
}

} // namespace korvanta::test
