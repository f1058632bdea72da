// Draws the navigation images at build time:
//   korvanta-nav-icons OUTPUT_DIR
// One PNG per image name, then "navigation.qrc" listing them, from which the build compiles them
// into the programs. The resource file is written last, so it also tells the build the images are
// complete.
#include "ui/icons/nav_icon_art.h"
#include "ui/theme/product_fonts.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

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
    QString resource = QStringLiteral("<RCC>\n  <qresource prefix=\"/assets/icons/navigation\">\n");
    for (const QString& name : korvanta::ui::navIconArt::names())
        resource += QStringLiteral("    <file>%1.png</file>\n").arg(name);
    resource += QStringLiteral("  </qresource>\n</RCC>\n");
    QSaveFile list(output.filePath(QStringLiteral("navigation.qrc")));
    if (!list.open(QIODevice::WriteOnly) || list.write(resource.toUtf8()) < 0 || !list.commit()) {
        std::fprintf(stderr, "korvanta-nav-icons: cannot write navigation.qrc\n");
        return 1;
    }
    return 0;
}
