/*
 * Runs two printing commands that share one shape: parse the options, make sure a Qt application
 * exists, load the fonts, do the work, and turn the outcome into an exit code. The first sends a
 * test page to a network printer and waits for that job to end. The second decodes a captured
 * ESC/POS file, draws its paper and saves the picture. Wrong arguments return kUsage before Qt is
 * touched. The failures handled after that return kUnreadable with a line on err, and success
 * returns kHealthy with a line on out.
 */
#include "printing_commands.h"

#include "db_commands.h"
#include "tool_options.h"

#include "core/state_error.h"
#include "fonts/product_fonts.h"
#include "services/printing/escpos_decoder.h"
#include "services/printing/paper_renderer.h"
#include "services/printing/receipt_printer.h"

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <memory>
#include <ostream>

namespace korvanta::tool {
namespace {

constexpr char kPrinterUsage[] = "usage: korvanta-tool printer test HOST[:PORT] [--paper 58|80] [--shop NAME]\n";
constexpr char kRenderUsage[] = "usage: korvanta-tool receipt render FILE --png OUT\n";

// Receipts are laid out with Qt's text engine, which needs a GUI application; the tool never
// shows a window, so it runs without a display. Fonts are the product's, as on the counter.
class GuiSession {
public:
    // Qt allows one application object per process, so an existing one is used as it is and
    // m_application stays null.
    GuiSession() {
        if (QCoreApplication::instance())
            return;
        // Has to be set before the application is constructed, because Qt picks its platform
        // plugin there. A value already in the environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }

    bool loadFonts(std::ostream& err) {
        try {
            fonts::loadProductFonts();
        } catch (const fonts::FontLoadError& error) {
            err << error.what() << "\n";
            return false;
        }
        return true;
    }

private:
    // QGuiApplication keeps references to argc and argv for its whole life. They are members
    // declared before m_application, so they are destroyed after it.
    int m_argc = 1;
    // Thirteen characters and the closing zero.
    char m_name[14] = "korvanta-tool";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
};

struct HostAndPort {
    QString host;
    // Wide enough that a port such as 70000 arrives at networkConfig unchanged instead of wrapping
    // to a valid one.
    qint64 port = 9100;
};

// "HOST" or "HOST:PORT"; a port that is not a whole number reads as 0, which is refused later.
HostAndPort splitHostAndPort(const std::string& text) {
    const QString whole = QString::fromStdString(text);
    const qsizetype colon = whole.lastIndexOf(QLatin1Char(':'));
    // Text with several colons, such as the IPv6 address ::1, is taken whole as the host.
    // "printer:9101" splits into printer and 9101, while "printer:" has no digits after the colon
    // and gives port 0.
    if (colon < 0 || whole.count(QLatin1Char(':')) > 1)
        return {whole, 9100};
    bool isNumber = false;
    const qint64 port = whole.mid(colon + 1).toLongLong(&isNumber);
    return {whole.left(colon), isNumber ? port : 0};
}

} // namespace

int printerTestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       printing::ConnectionLimits limits) {
    // The emptiness test comes first because begin() + 1 is out of range for an empty vector.
    // args[0] is the host, so options start at the second argument.
    const std::optional<Options> options =
        args.empty() ? std::nullopt : parseOptions({args.begin() + 1, args.end()}, {}, {"paper", "shop"});
    // Comparing the paper as text leaves only "58" and "80", so the std::stoi below cannot throw.
    const std::string paperText = options && options->count("paper") ? options->at("paper") : "58";
    if (!options || (paperText != "58" && paperText != "80")) {
        err << kPrinterUsage;
        return kUsage;
    }
    GuiSession gui;
    if (!gui.loadFonts(err))
        return kUnreadable;

    const HostAndPort where = splitHostAndPort(args[0]);
    Json configuration;
    try {
        configuration = printing::ReceiptPrinter::networkConfig(where.host, std::stoi(paperText), where.port);
    } catch (const StateError& refusal) {
        err << refusal.what() << "\n";
        return kUnreadable;
    }
    Json settings = Json::object();
    if (options->count("shop"))
        settings["shop"] = options->at("shop");

    const printing::ReceiptPrinter printer(limits);
    const Completion printed = printer.printInvoice(printing::ReceiptData::testPage(settings), configuration);
    QEventLoop loop;
    // A quit that comes before exec is lost, so the loop is entered only while the job is still
    // pending. Without that test, a job that had already ended would leave the command waiting.
    printed.then([&loop](const Completion&) { loop.quit(); });
    if (printed.isPending())
        loop.exec();
    if (printed.failed()) {
        err << printed.errorMessage() << "\n";
        return kUnreadable;
    }
    out << "printed the test page on " << configuration["host"].get<std::string>() << ":"
        << configuration["port"].get<std::int64_t>() << " (" << paperText << " mm paper)\n";
    return kHealthy;
}

int receiptRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options =
        args.empty() ? std::nullopt : parseOptions({args.begin() + 1, args.end()}, {"png"});
    if (!options) {
        err << kRenderUsage;
        return kUsage;
    }
    GuiSession gui;
    if (!gui.loadFonts(err))
        return kUnreadable;

    QFile input(QString::fromStdString(args[0]));
    if (!input.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args[0] << "\n";
        return kUnreadable;
    }
    // Refused before reading: the whole capture would otherwise sit in memory first.
    if (input.size() > printing::kLargestEscPosStream) {
        err << args[0] << " is too large to render: " << input.size() << " bytes, and captures of at most "
            << printing::kLargestEscPosStream << " bytes (16 MiB) are read\n";
        return kUnreadable;
    }
    QImage paper;
    try {
        paper = printing::renderPaper(printing::decodeEscPos(input.readAll()));
    } catch (const printing::EscPosFormatError& error) {
        err << args[0] << " is not an ESC/POS stream this tool can follow: " << error.what() << "\n";
        return kUnreadable;
    } catch (const printing::EscPosTooLarge& error) {
        err << args[0] << " is too large to render: " << error.what() << "\n";
        return kUnreadable;
    }

    QSaveFile output(QString::fromStdString(options->at("png")));
    // The steps stop at the first failure. QSaveFile writes beside the target and replaces it only
    // in commit, so a failed save leaves an earlier PNG as it was.
    if (!output.open(QIODevice::WriteOnly) || !paper.save(&output, "PNG") || !output.commit()) {
        err << "cannot write " << options->at("png") << "\n";
        return kUnreadable;
    }
    out << "wrote " << options->at("png") << ": " << paper.width() << " x " << paper.height() << " dots\n";
    return kHealthy;
}

} // namespace korvanta::tool
