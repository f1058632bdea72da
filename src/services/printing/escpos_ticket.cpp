/*
 * Builds an ESC/POS job by appending commands to one byte array, in the order the methods are
 * called. Text is laid out as images, and rasterCommand() packs each image into one bit per dot.
 * Printer state carries over from call to call, so the centring set by text() stays in force for
 * what follows.
 */
#include "services/printing/escpos_ticket.h"

namespace korvanta::printing {
namespace {

constexpr char kEsc = 0x1b;
constexpr char kGs = 0x1d;
constexpr char kLineFeed = 0x0a;

// Low byte first, as the raster header needs: 384 becomes 0x80 0x01. Values must lie within 0 to
// 65535.
void appendWord(QByteArray& bytes, int value) {
    bytes.append(static_cast<char>(value & 0xff));
    bytes.append(static_cast<char>((value >> 8) & 0xff));
}

} // namespace

EscPosTicket::EscPosTicket(PaperFormat paper, QString fontFamily)
    : m_paper(paper), m_fontFamily(std::move(fontFamily)) {
    m_bytes.append(kEsc).append('@'); // start from the printer's defaults
}

void EscPosTicket::text(const QString& text, const TextStyle& style) {
    m_bytes.append(kEsc).append('a').append(char(1)); // centred
    for (const QImage& line : layoutTextLines(text, style, m_paper.dots, m_fontFamily))
        raster(line);
    m_bytes.append(kLineFeed);
}

void EscPosTicket::separator() {
    m_bytes.append(QByteArray(m_paper.characters, '-')).append(kLineFeed);
}

void EscPosTicket::feed(int lines) {
    // The count is a single byte, so 300 becomes 255 and -5 becomes 0.
    m_bytes.append(kEsc).append('d').append(static_cast<char>(std::clamp(lines, 0, 255)));
}

void EscPosTicket::cut() {
    m_bytes.append(kGs).append('V').append(char(0));
}

void EscPosTicket::raster(const QImage& image) {
    m_bytes.append(rasterCommand(image));
}

QByteArray rasterCommand(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // Rounded up to whole bytes: 384 dots take 48 bytes, 385 take 49.
    const int rowBytes = (grey.width() + 7) / 8;
    QByteArray bytes;
    // The 8 is the header: four command bytes and two words.
    bytes.reserve(8 + rowBytes * grey.height());
    bytes.append(kGs).append('v').append('0').append(char(0));
    appendWord(bytes, rowBytes);
    appendWord(bytes, grey.height());
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int byte = 0; byte < rowBytes; ++byte) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                // The width test comes first because padding dots lie beyond the row's pixels.
                // They stay 0, which is white. Grey 127 prints, 128 does not.
                if (x < grey.width() && row[x] < 128)
                    bits |= 0x80u >> bit;
            }
            bytes.append(static_cast<char>(bits));
        }
    }
    return bytes;
}

} // namespace korvanta::printing
