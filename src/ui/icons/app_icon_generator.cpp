// Draws the program's desktop icon at build time, in the layout of an icon theme:
//   korvanta-app-icon OUTPUT_DIR NAME SIZE...
// writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for every size, ready to install under
// share/icons/hicolor.
#include "ui/icons/app_icon_art.h"
#include "ui/theme/product_fonts.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: korvanta-app-icon OUTPUT_DIR NAME SIZE...\n");
        return 64;
    }
    try {
        korvanta::ui::loadProductFonts();
    } catch (const korvanta::ui::FontLoadError& error) {
        std::fprintf(stderr, "korvanta-app-icon: %s\n", error.what());
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&isNumber);
        if (!isNumber || size < 16 || size > 1024) {
            std::fprintf(stderr, "korvanta-app-icon: not an icon size: %s\n", argv[i]);
            return 64;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = output.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!output.mkpath(folder) || !korvanta::ui::appIconArt::paint(size).save(path)) {
            std::fprintf(stderr, "korvanta-app-icon: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
