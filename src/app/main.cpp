#include "app/startup.h"
#include "services/local_database.h"

#include <QApplication>
#include <QLocale>
#include <QProcessEnvironment>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvanta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvanta"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));

    const QString dataDirectory =
        korvanta::resolveDataDirectory(QApplication::arguments(),
                                       QProcessEnvironment::systemEnvironment().value(korvanta::kDataDirEnvironment));
    korvanta::Application korvantaApp;
    const auto window = korvanta::startUp(dataDirectory, korvanta::SystemClock::instance(), korvantaApp);
    window->show();
    return application.exec();
}
