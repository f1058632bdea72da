// Writes the navigation images beside the program at build time:
//   korvanta-nav-icons OUTPUT_DIR
// One PNG per image name, then a stamp file that tells the build they are complete.
#include "ui/icons/nav_icon_art.h"
#include "ui/theme/product_fonts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvanta-nav-icons OUTPUT_DIR\n");
        return 64;
    }
    try {
        korvanta::ui::loadProductFonts();
    } catch (const korvanta::ui::FontLoadError& error) {
        std::fprintf(stderr, "korvanta-nav-icons: %s\n", error.what());
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "korvanta-nav-icons: cannot create %s\n", argv[1]);
        return 1;
    }
    constexpr int kSize = 160; // sharp at the largest use (76) on a display scaled to 200 %
    for (const QString& name : korvanta::ui::navIconArt::names()) {
        const QString path = output.filePath(name + QStringLiteral(".png"));
        if (!korvanta::ui::navIconArt::paint(name, kSize).save(path)) {
            std::fprintf(stderr, "korvanta-nav-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QFile stamp(output.filePath(QStringLiteral(".generated")));
    if (!stamp.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "korvanta-nav-icons: cannot write the stamp\n");
        return 1;
    }
    return 0;
}
