#pragma once

#include "services/printing/paper_format.h"
#include "services/printing/receipt_text_layout.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace korvanta::printing {

// A print job in ESC/POS, built element by element. Text is never sent as characters: cheap
// printers have no Arabic code page, so every text is laid out here and sent as raster images
// (GS v 0), one per laid-out line, followed by one line feed. Only the separator uses the
// printer's own font, because "-" prints the same everywhere.
class EscPosTicket {
public:
    EscPosTicket(PaperFormat paper, QString fontFamily);

    void text(const QString& text, const TextStyle& style);
    void separator();     // a full line of "-" in the printer's font
    void feed(int lines); // ESC d n
    void cut();           // GS V 0, a full cut

    const PaperFormat& paper() const { return m_paper; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    void raster(const QImage& image);

    PaperFormat m_paper;
    QString m_fontFamily;
    QByteArray m_bytes;
};

// GS v 0 for an image in 8-bit grey: a dot is printed wherever a pixel is darker than half grey.
// Rows are padded to whole bytes with white.
QByteArray rasterCommand(const QImage& image);

} // namespace korvanta::printing
