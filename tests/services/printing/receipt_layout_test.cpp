// Text laid out right to left into printer dots, and the ESC/POS raster and stream round trip.
#include "printing_test_main.h"

#include "fonts/product_fonts.h"
#include "services/printing/escpos_decoder.h"
#include "services/printing/escpos_ticket.h"
#include "services/printing/paper_format.h"
#include "services/printing/paper_renderer.h"
#include "services/printing/receipt_text_layout.h"

#include <QTest>

using namespace korvanta::printing;

namespace {

const QString kCairo = QString::fromLatin1(korvanta::fonts::kCairoFamily);

// The leftmost and rightmost columns holding a black dot, or {-1, -1} for a blank image.
std::pair<int, int> inkColumns(const QImage& image) {
    // -1 means that no dark dot has been seen yet. It also remains as the answer for a blank
    // image, which callers test with first >= 0.
    int left = -1;
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < 128) {
                // The first dark dot sets the left edge directly; taking std::min with the
                // starting -1 would keep it at -1 for good.
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

// A single grey value between 0 and 255, such as a smoothed glyph edge, fails the image, because a
// printer dot is either burnt or not.
bool onlyBlackAndWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int grey = qGray(image.pixel(x, y)); grey != 0 && grey != 255)
                return false;
    return true;
}

} // namespace

class ReceiptLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void shortTextsSitAtTheRightEdgeWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Arabic") << "وصل حساب";
        QTest::newRow("Latin in a right-to-left paragraph") << "Korvanta";
        QTest::newRow("an Arabic initial form at the line's start") << "تم الاتصال بالطابعة بنجاح";
    }

    void shortTextsSitAtTheRightEdgeWhole() {
        QFETCH(QString, text);
        const std::vector<QImage> lines = layoutTextLines(text, kNormalText, kPaper58.dots, kCairo);
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].width(), kPaper58.dots);
        QVERIFY(onlyBlackAndWhite(lines[0]));
        const auto [left, right] = inkColumns(lines[0]);
        // The ink has to start beyond the left third of the paper, which a left-aligned or centred
        // full-width line would not do.
        QVERIFY2(left > kPaper58.dots / 3, "a short text does not reach the left half");
        // Together with the next check this confines the last inked column to between dots - 15
        // and dots - 2: close to the edge, but with the outermost column free.
        QVERIFY2(right > kPaper58.dots - 16, "it ends at the right edge");
        QVERIFY2(right < kPaper58.dots - 1, "and no glyph is cut off there");
    }

    void longTextsWrapOntoFullWidthLinesAndLargeIsTaller() {
        const QString longText = QStringLiteral("العميل: مجموعة الأصدقاء من نادي الشباب الرياضي في المدينة الجديدة");
        const std::vector<QImage> lines = layoutTextLines(longText, kNormalText, kPaper58.dots, kCairo);
        QVERIFY(lines.size() >= 2);
        for (const QImage& line : lines) {
            QCOMPARE(line.width(), kPaper58.dots);
            // A wrapped line without ink would give -1 here, so no blank line may be produced.
            QVERIFY(inkColumns(line).first >= 0);
        }

        // The same text in both styles, compared by the height of its first image, so the
        // difference comes from the style alone.
        const int normal = layoutTextLines("وصل حساب", kNormalText, kPaper58.dots, kCairo)[0].height();
        const int large = layoutTextLines("وصل حساب", kLargeText, kPaper58.dots, kCairo)[0].height();
        QVERIFY2(large > normal, qPrintable(QStringLiteral("%1 vs %2").arg(large).arg(normal)));
    }

    void rasterImagesSurviveTheRoundTripWithPaddedRows() {
        // 13 dots wide: the last byte of each row carries 5 dots and 3 white padding bits.
        QImage image(13, 3, QImage::Format_Grayscale8);
        image.fill(255);
        // x runs over 0, 3, 6, 9 and 12, for which x % 3 is 0, so these dots all land in row 0. As
        // raster bits that row is 0x92 0x48. Row 1 stays blank, and the extra dot below puts ink
        // in the last real column of row 2.
        for (int x = 0; x < 13; x += 3)
            image.setPixel(x, x % 3, qRgb(0, 0, 0));
        image.setPixel(12, 2, qRgb(0, 0, 0));

        const QByteArray command = rasterCommand(image);
        // The eight header bytes are GS v 0, mode 0, then the row length and the row count, each
        // with the low byte first. 13 dots need 2 bytes per row, and there are 3 rows. The
        // explicit length is needed because the literal contains zero bytes.
        QCOMPARE(command.left(8), QByteArray("\x1dv0\x00\x02\x00\x03\x00", 8));
        const std::vector<PrintedElement> decoded = decodeEscPos(command);
        QCOMPARE(decoded.size(), std::size_t(1));
        QCOMPARE(decoded[0].kind, PrintedElement::Kind::Image);
        // The command stores whole bytes per row, so the decoder cannot know about the 13 dots and
        // returns 2 * 8 = 16 columns.
        QCOMPARE(decoded[0].image.size(), QSize(16, 3));
        QCOMPARE(decoded[0].image.copy(0, 0, 13, 3), image);
        // Columns 13 to 15 are the padding and must be white; otherwise a black strip would be
        // printed beside the image.
        QImage padding(3, 3, QImage::Format_Grayscale8);
        padding.fill(255);
        QCOMPARE(decoded[0].image.copy(13, 0, 3, 3), padding);
    }

    void ticketCommandsDecodeAsThePrinterFollowsThem() {
        EscPosTicket ticket(kPaper80, kCairo);
        ticket.text("وصل حساب", kLargeText);
        ticket.separator();
        ticket.feed(3);
        ticket.cut();
        const std::vector<PrintedElement> elements = decodeEscPos(ticket.bytes());
        // The number of images is taken from the layout itself, so the positions below stay right
        // even if the text wraps.
        const std::size_t images = layoutTextLines("وصل حساب", kLargeText, kPaper80.dots, kCairo).size();
        // The four further elements are the empty line that closes the text, the separator, the
        // feed and the cut.
        QCOMPARE(elements.size(), images + 4);
        for (std::size_t i = 0; i < images; ++i)
            QCOMPARE(elements[i].alignment, PrintedElement::Alignment::Centre);
        QCOMPARE(elements[images].kind, PrintedElement::Kind::Line);
        // This empty line marks the end of a text's images; printedLines relies on it to tell one
        // text from the next.
        QCOMPARE(elements[images].text, QByteArray());
        QCOMPARE(elements[images + 1].text, QByteArray(48, '-'));
        QCOMPARE(elements[images + 2].kind, PrintedElement::Kind::Feed);
        QCOMPARE(elements[images + 2].lines, 3);
        QCOMPARE(elements[images + 3].kind, PrintedElement::Kind::Cut);
        QVERIFY(elements[images + 3].fullCut);
        // ESC d 3 feeds three lines and GS V 0 cuts fully, six bytes in all. The literal is split
        // after \x1b because d is a hexadecimal digit and would otherwise be read as part of the
        // escape.
        QVERIFY(ticket.bytes().endsWith(QByteArray("\x1b"
                                                   "d\x03\x1dV\x00",
                                                   6)));
    }

    void streamsTheDecoderCannotFollowAreRefusedWithTheOffset_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("offset");
        // The header is complete and promises 2 * 3 = 6 data bytes, but only two follow. The
        // offset is 8, where the data begins, not 10, where the stream ends.
        QTest::newRow("raster data cut short") << QByteArray("\x1dv0\x00\x02\x00\x03\x00\xff\xff", 10) << 8;
        // The stream stops inside the size fields, and the offset is its end.
        QTest::newRow("raster header cut short") << QByteArray("\x1dv0\x00\x02", 5) << 5;
        // For a command or control byte that is not known, the offset points at its first byte,
        // here just after the two valid characters.
        QTest::newRow("an unknown ESC command") << QByteArray("ab\x1b"
                                                              "z",
                                                              4)
                                                << 2;
        QTest::newRow("an unknown control byte") << QByteArray("ab\x07", 3) << 2;
        // The command is known but its count is missing, so the offset is the end of the stream
        // and not the position of ESC.
        QTest::newRow("a feed without its count") << QByteArray("\x1b"
                                                                "d",
                                                                2)
                                                  << 2;
    }

    void streamsTheDecoderCannotFollowAreRefusedWithTheOffset() {
        QFETCH(QByteArray, stream);
        QFETCH(int, offset);
        try {
            decodeEscPos(stream);
            // QFAIL returns from the function, so a stream that decodes without an error cannot
            // pass.
            QFAIL("decoded");
        } catch (const EscPosFormatError& error) {
            // QCOMPARE needs the same type on both sides, hence the conversion of the int column.
            QCOMPARE(error.offset(), qsizetype(offset));
        }
    }

    void thePaperShowsEachImageWhereThePrinterPutsIt() {
        EscPosTicket ticket(kPaper58, kCairo);
        ticket.text("وصل حساب", kLargeText);
        ticket.separator();
        const std::vector<PrintedElement> elements = decodeEscPos(ticket.bytes());
        const QImage paper = renderPaper(elements);
        QCOMPARE(paper.width(), kPaper58.dots);
        const QImage& first = elements.front().image;
        // The paper begins with a margin of 16 dots, and the image is as wide as the paper, so it
        // starts at column 0. The conversion matters because images of different formats do not
        // compare equal.
        QCOMPARE(paper.copy(0, 16, first.width(), first.height()).convertToFormat(QImage::Format_Grayscale8), first);
        // The separator's characters are drawn below it.
        const int separatorTop = 16 + first.height() + 30;
        QVERIFY(inkColumns(paper.copy(0, separatorTop, paper.width(), 30)).first >= 0);
    }
};

KORVANTA_PRINTING_TEST_MAIN(ReceiptLayoutTest)
#include "receipt_layout_test.moc"
