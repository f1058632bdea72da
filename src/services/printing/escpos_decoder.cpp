/*
 * Turns a captured ESC/POS byte stream into a list of printed elements. Decoder reads one byte at
 * a time through Reader and branches on it: printable bytes collect in a pending line, while
 * commands change the alignment or add an element. Pending text is turned into a line before a
 * feed, image or cut is added, so the list keeps the order on paper. The first error throws and
 * ends the decoding, so no partial list is returned.
 */
#include "services/printing/escpos_decoder.h"

namespace korvanta::printing {
namespace {

constexpr uchar kEsc = 0x1b;
constexpr uchar kGs = 0x1d;
constexpr uchar kLineFeed = 0x0a;
constexpr uchar kCarriageReturn = 0x0d;

// A cursor over the stream that checks the bounds on each read. It keeps a reference, so the byte
// array must outlive it.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_position >= m_bytes.size(); }
    qsizetype position() const { return m_position; }

    // The text in what names the command being read and ends up in the error, whose offset is
    // where the missing byte should have been.
    uchar next(const char* what) {
        if (atEnd())
            throw EscPosFormatError(m_position, std::string("stream ends inside ") + what);
        return static_cast<uchar>(m_bytes[m_position++]);
    }
    int word(const char* what) {
        // Low byte first: 0x80 0x01 gives 128 + 256 = 384. It is read in its own statement because
        // C++ does not fix the order in which the operands of | are evaluated.
        const int low = next(what);
        return low | (next(what) << 8);
    }
    QByteArray take(qsizetype count, const char* what) {
        // Compares with what is left instead of adding count to the position, so a large count
        // cannot overflow.
        if (m_bytes.size() - m_position < count)
            throw EscPosFormatError(m_position, std::string("stream ends inside ") + what);
        QByteArray taken = m_bytes.mid(m_position, count);
        m_position += count;
        return taken;
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_position = 0;
};

// Accepts the value as a number or as an ASCII digit, so 1 and '1' (49) both centre. The offset is
// that of the ESC byte and serves only the error.
PrintedElement::Alignment alignmentOf(uchar value, qsizetype offset) {
    switch (value) {
    case 0:
    case '0':
        return PrintedElement::Alignment::Left;
    case 1:
    case '1':
        return PrintedElement::Alignment::Centre;
    case 2:
    case '2':
        return PrintedElement::Alignment::Right;
    default:
        throw EscPosFormatError(offset, "unknown alignment " + std::to_string(value));
    }
}

// Expects the reader just after "GS v 0": a mode byte, the width in bytes, the height in rows,
// then the dots, eight to a byte.
QImage rasterImage(Reader& reader) {
    const qsizetype start = reader.position();
    const uchar mode = reader.next("GS v 0");
    if (mode > 3 && (mode < '0' || mode > '3'))
        throw EscPosFormatError(start, "unknown raster mode " + std::to_string(mode));
    const int rowBytes = reader.word("GS v 0");
    const int rows = reader.word("GS v 0");
    // Refused before any pixels are allocated: 128 bytes make 1024 dots and pass, 129 make 1032
    // and do not.
    if (rowBytes * 8 > kWidestEscPosImage)
        throw EscPosTooLarge("a raster image at byte " + std::to_string(start) + " is " + std::to_string(rowBytes * 8) +
                             " dots wide; no receipt paper is wider than " + std::to_string(kWidestEscPosImage));
    // Taken before the image is created, so a short stream claiming 65535 rows fails here without
    // allocating them. The product is computed as qsizetype to keep it out of int range limits.
    const QByteArray data = reader.take(qsizetype(rowBytes) * rows, "raster image data");
    QImage image(rowBytes * 8, rows, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < rows; ++y) {
        // Fetched for each row because QImage may pad its rows, while the stream's rows follow one
        // another without gaps.
        uchar* line = image.scanLine(y);
        for (int byte = 0; byte < rowBytes; ++byte) {
            const auto bits = static_cast<uchar>(data[qsizetype(y) * rowBytes + byte]);
            for (int bit = 0; bit < 8; ++bit)
                if (bits & (0x80u >> bit))
                    line[byte * 8 + bit] = 0;
        }
    }
    return image;
}

// Keeps what a printer would remember between commands: the characters not yet printed and the
// alignment.
class Decoder {
public:
    explicit Decoder(const QByteArray& bytes) : m_reader(bytes) {}

    // Good for one call, since the elements are moved out at the end.
    std::vector<PrintedElement> run() {
        while (!m_reader.atEnd()) {
            // Noted before the byte is read, so an unknown command is reported at its first byte.
            const qsizetype offset = m_reader.position();
            const uchar byte = m_reader.next("the stream");
            if (byte == kEsc)
                escape(offset);
            else if (byte == kGs)
                groupSeparator(offset);
            else if (byte == kLineFeed)
                printLine();
            else if (byte == kCarriageReturn)
                continue;
            else if (byte >= 0x20)
                m_pending.append(static_cast<char>(byte));
            else
                throw EscPosFormatError(offset, "unknown control byte " + std::to_string(byte));
        }
        if (!m_pending.isEmpty())
            printLine(); // what a printer holds in its buffer when the stream ends
        return std::move(m_elements);
    }

private:
    void escape(qsizetype offset) {
        const uchar command = m_reader.next("ESC");
        switch (command) {
        case '@':
            // A reset drops the unprinted characters instead of printing them.
            m_pending.clear();
            m_alignment = PrintedElement::Alignment::Left;
            return;
        case 'a':
            // Alignment is stamped on a line when it is printed, so text already pending takes the
            // new value too.
            m_alignment = alignmentOf(m_reader.next("ESC a"), offset);
            return;
        case 'd': {
            PrintedElement feed = element(PrintedElement::Kind::Feed);
            feed.lines = m_reader.next("ESC d");
            flushPending();
            m_elements.push_back(feed);
            return;
        }
        case 'E': // bold
        case '!': // print mode
        case 't': // code page
        case 'M': // character font
        case '-': // underline
            // Each of these has one parameter byte. It must be consumed, or it would be read as
            // text or as a control byte.
            m_reader.next("ESC command");
            return;
        default:
            throw EscPosFormatError(offset, "unknown command ESC " + std::to_string(command));
        }
    }

    void groupSeparator(qsizetype offset) {
        const uchar command = m_reader.next("GS");
        switch (command) {
        case 'v':
            if (m_reader.next("GS v") != '0')
                throw EscPosFormatError(offset, "unknown command GS v");
            flushPending();
            m_elements.push_back(element(PrintedElement::Kind::Image));
            // Filled in after the element is in the list. If this throws, the whole list is
            // discarded with the decoder, so an element without its image never gets out.
            m_elements.back().image = rasterImage(m_reader);
            return;
        case 'V': {
            const uchar mode = m_reader.next("GS V");
            PrintedElement cut = element(PrintedElement::Kind::Cut);
            // Modes 0 and 1 stand alone, as numbers or digits, while 65 and 66 bring one more
            // byte. 0, '0' and 65 are full cuts, the others partial.
            if (mode == 0 || mode == '0' || mode == 1 || mode == '1') {
                cut.fullCut = mode == 0 || mode == '0';
            } else if (mode == 65 || mode == 66) {
                cut.fullCut = mode == 65;
                m_reader.next("GS V"); // feed before the cut
            } else {
                throw EscPosFormatError(offset, "unknown cut mode " + std::to_string(mode));
            }
            flushPending();
            m_elements.push_back(cut);
            return;
        }
        case '!': // character size
            m_reader.next("GS !");
            return;
        default:
            throw EscPosFormatError(offset, "unknown command GS " + std::to_string(command));
        }
    }

    PrintedElement element(PrintedElement::Kind kind) const {
        PrintedElement printed;
        printed.kind = kind;
        printed.alignment = m_alignment;
        return printed;
    }

    // Adds a line even when nothing is pending, which is how a lone line feed becomes a blank
    // line.
    void printLine() {
        PrintedElement line = element(PrintedElement::Kind::Line);
        line.text = m_pending;
        m_pending.clear();
        m_elements.push_back(line);
    }

    void flushPending() {
        if (!m_pending.isEmpty())
            printLine();
    }

    Reader m_reader;
    std::vector<PrintedElement> m_elements;
    QByteArray m_pending;
    PrintedElement::Alignment m_alignment = PrintedElement::Alignment::Left;
};

} // namespace

std::vector<PrintedElement> decodeEscPos(const QByteArray& bytes) {
    // Exactly 16 MiB still passes.
    if (bytes.size() > kLargestEscPosStream)
        throw EscPosTooLarge("the capture has " + std::to_string(bytes.size()) + " bytes; at most " +
                             std::to_string(kLargestEscPosStream) + " (16 MiB) are read");
    return Decoder(bytes).run();
}

} // namespace korvanta::printing
