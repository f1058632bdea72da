#include "app/command_line.h"
#include "app/first_screen_probe.h"
#include "app/single_instance.h"
#include "app/startup.h"
#include "services/local_database.h"
#include "ui/theme/product_fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QTranslator>

#include <cstdio>
#include <iostream>

int main(int argc, char* argv[]) {
    // Answered before the toolkit starts, so that they work without a display.
    if (const auto status = korvanta::answerCommandLine({argv + 1, argv + argc}, std::cout))
        return *status;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvanta")); // also the window class of the desktop entry
    QApplication::setDesktopFileName(QStringLiteral(KORVANTA_DESKTOP_ID));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvanta | إدارة صالة اللعب"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));

    const QString dataDirectory = korvanta::resolveDataDirectory(
        QApplication::arguments(), QProcessEnvironment::systemEnvironment().value(korvanta::kDataDirEnvironment));
    // A second start on the same shop brings the running program's window to the front instead.
    korvanta::SingleInstance instance(dataDirectory);
    if (instance.raisedRunningProgram())
        return 0;
    // The shop is read while the toolkit's texts and the fonts get ready.
    auto loading = korvanta::loadShopInBackground(dataDirectory, korvanta::SystemClock::instance());

    // The toolkit's own Arabic texts, where the system has them installed.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Arabic), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    // Without its fonts the program would draw every size and every icon wrongly: stop instead.
    try {
        korvanta::ui::loadProductFonts();
    } catch (const korvanta::ui::FontLoadError& error) {
        std::fprintf(stderr, "korvanta: %s\n", error.what());
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(nullptr, QStringLiteral("Korvanta"), error.userMessage());
        return 1;
    }

    korvanta::Application korvantaApp;
    const auto window = korvanta::startUp(loading.get(), korvanta::SystemClock::instance(), korvantaApp, dataDirectory);
    instance.raiseOnRequest(window.get());
    korvanta::FirstScreenProbe::watch(window.get());
    window->show();
    return application.exec();
}
