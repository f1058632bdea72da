// The printer support commands: the test page to a fake network printer, and a captured stream
// drawn as paper.
#include "printing_commands.h"
#include "services/printing/printed_lines.h"
#include "services/printing/printing_test_main.h"

#include "db_commands.h"
#include "services/printing/escpos_decoder.h"
#include "services/printing/paper_format.h"
#include "services/printing/receipt_printer.h"
#include "support/fake_printer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

using namespace korvanta;
using korvanta::test::FakePrinter;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// The two limits of two seconds keep a printer that never answers from holding up the test run.
Run printerTest(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code =
        tool::printerTestCommand(args, out, err, {std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)});
    return {code, QString::fromStdString(out.str()), QString::fromStdString(err.str())};
}

Run render(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = tool::receiptRenderCommand(args, out, err);
    return {code, QString::fromStdString(out.str()), QString::fromStdString(err.str())};
}

} // namespace

// Qt Test runs each private slot as a test, once for each row of the slot with the same name and
// _data at its end. A failed QCOMPARE or QVERIFY returns from the slot at once. With Q_OBJECT in a
// .cpp file, the generated .moc has to be included after the class.
class PrintingCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void printsTheTestPageOnTheGivenPrinter_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("shop");
        // The separator fills the paper at 12 dots a dash: 384 / 12 = 32 and 576 / 12 = 48.
        QTest::addColumn<int>("dots");
        QTest::addColumn<int>("dashes");
        QTest::newRow("defaults") << QStringList{} << "Korvanta" << 384 << 32;
        QTest::newRow("80 mm with a shop name")
            << QStringList{"--paper", "80", "--shop", "صالة النجوم"} << "صالة النجوم" << 576 << 48;
    }

    void printsTheTestPageOnTheGivenPrinter() {
        QFETCH(QStringList, options);
        QFETCH(QString, shop);
        QFETCH(int, dots);
        QFETCH(int, dashes);
        FakePrinter printer;
        // The address is made from the port the fake printer listens on, so no fixed port has to
        // be free on the machine.
        std::vector<std::string> args{"127.0.0.1:" + std::to_string(printer.port())};
        for (const QString& option : options)
            args.push_back(option.toStdString());

        const Run run = printerTest(args);
        // Compared before the code, so that a failing run shows its message and not just a number.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(tool::kHealthy));
        QVERIFY(run.out.startsWith(QStringLiteral("printed the test page on 127.0.0.1:%1").arg(printer.port())));
        // The command may return before the fake printer has taken in everything. Waiting for the
        // hang-up lets the event loop run until the stream is complete; comparing earlier could
        // see half a page.
        QTRY_VERIFY(printer.hungUp);
        // The whole list is compared, so a missing feed or cut, an extra line or a wrong text size
        // fails as well as a wrong text.
        QCOMPARE(test::printedLines(printer.received, {shop, "اختبار طابعة الوصل", "تم الاتصال بالطابعة بنجاح"}, dots),
                 (QStringList{"large: " + shop, "large: اختبار طابعة الوصل", test::separatorOf(dashes),
                              "normal: تم الاتصال بالطابعة بنجاح", "feed 3", "full cut"}));
    }

    // Two sorts of refusal: options the command does not accept give the usage text, while an
    // address that cannot be used gives the printer's own message and kUnreadable. 70000 is a
    // number but lies above 65535, the highest port.
    void failuresAndMisuse_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("no printer") << QStringList{} << int(tool::kUsage) << "usage: korvanta-tool printer test";
        QTest::newRow("paper 72") << QStringList{"10.0.0.7", "--paper", "72"} << int(tool::kUsage)
                                  << "usage: korvanta-tool printer test";
        QTest::newRow("unknown option") << QStringList{"10.0.0.7", "--copies", "2"} << int(tool::kUsage)
                                        << "usage: korvanta-tool printer test";
        QTest::newRow("a port that is not a number")
            << QStringList{"10.0.0.7:ipp"} << int(tool::kUnreadable) << "أدخل عنوان IP صحيحاً ومنفذ الطابعة";
        QTest::newRow("port 70000") << QStringList{"10.0.0.7:70000"} << int(tool::kUnreadable)
                                    << "أدخل عنوان IP صحيحاً ومنفذ الطابعة";
    }

    void failuresAndMisuse() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        std::vector<std::string> arguments;
        for (const QString& arg : args)
            arguments.push_back(arg.toStdString());
        const Run run = printerTest(arguments);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
    }

    void aPrinterThatIsOffIsReportedInArabic() {
        // A port that was in use a moment ago and is now closed: connecting to it is refused
        // straight away, so the test sees a refusal and does not have to wait for a time limit.
        quint16 closedPort = 0;
        {
            FakePrinter gone;
            closedPort = gone.port();
        }
        const Run run = printerTest({"127.0.0.1:" + std::to_string(closedPort)});
        QCOMPARE(run.code, int(tool::kUnreadable));
        QVERIFY2(run.err.startsWith(QStringLiteral("رفضت الطابعة على 127.0.0.1:%1").arg(closedPort)),
                 qPrintable(run.err));
    }

    void rendersACapturedStreamAsThePaper() {
        QTemporaryDir dir;
        const QString capture = dir.filePath("receipt.bin");
        const QString png = dir.filePath("receipt.png");
        printing::ReceiptData data = printing::ReceiptData::testPage(Json{{"shop", "صالة النجوم"}});
        // The same bytes serve twice: written to the capture for the command to draw, and decoded
        // below to get the image the drawing must contain.
        const QByteArray stream = printing::ReceiptPrinter().ticketBytes(data, Json{{"paper", 80}});
        QFile file(capture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stream);
        // Closing writes out what QFile still buffers, which the command would otherwise miss when
        // it opens the file by name.
        file.close();

        const Run run = render({capture.toStdString(), "--png", png.toStdString()});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, int(tool::kHealthy));
        const QImage paper(png);
        QCOMPARE(paper.width(), printing::kPaper80.dots);
        // The first printed line is the shop name's image, dot for dot, below the top margin.
        const QImage first = printing::decodeEscPos(stream).front().image;
        // 16 is the height of the top margin in dots. Images of different formats never compare
        // equal, and a loaded PNG may have another one, so the cut-out is converted to the
        // decoder's 8-bit grey first.
        QCOMPARE(paper.copy(0, 16, first.width(), first.height()).convertToFormat(QImage::Format_Grayscale8), first);
    }

    void refusesWhatItCannotRender_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("err");
        QTest::newRow("not ESC/POS") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "is not an ESC/POS stream";
        // The header announces 0x30 = 48 bytes a row and 0x10 = 16 rows, so 768 bytes of image
        // should follow and none do. The length is given because the text contains zero bytes, at
        // which it would otherwise end.
        QTest::newRow("cut short") << QByteArray("\x1dv0\x00\x30\x00\x10\x00", 8) << "is not an ESC/POS stream";
        // Each of these once took memory out of all proportion to a receipt.
        QTest::newRow("a capture beyond 16 MiB")
            << QByteArray(printing::kLargestEscPosStream + 1, 'x') << "is too large to render: 16777217 bytes";
        // 0xc8 is 200 bytes a row, at 8 dots each 1600 dots. The single row is there in full, so
        // the width is the only thing wrong.
        QTest::newRow("an image wider than any paper")
            << QByteArray("\x1dv0\x00\xc8\x00\x01\x00", 8) + QByteArray(200, '\xff') << "1600 dots wide";
        // Each three-byte command feeds 255 lines, so these 27 bytes ask for 9 x 255 = 2295 lines
        // of blank paper.
        QTest::newRow("paper longer than eight metres") << QByteArray("\x1b\x64\xff").repeated(9) << "dots long";
    }

    void refusesWhatItCannotRender() {
        QFETCH(QByteArray, content);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QFile file(dir.filePath("capture.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QString png = dir.filePath("out.png");
        const Run run = render({file.fileName().toStdString(), "--png", png.toStdString()});
        QCOMPARE(run.code, int(tool::kUnreadable));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // A refused capture may not leave an image behind, not even an empty one.
        QVERIFY(!QFile::exists(png));

        QCOMPARE(render({dir.filePath("missing.bin").toStdString(), "--png", png.toStdString()}).code,
                 int(tool::kUnreadable));
        // Without --png the answer is kUsage even though this capture is itself unreadable, so the
        // arguments are judged before the content.
        QCOMPARE(render({file.fileName().toStdString()}).code, int(tool::kUsage));
    }
};

KORVANTA_PRINTING_TEST_MAIN(PrintingCommandsTest)
#include "printing_commands_test.moc"
