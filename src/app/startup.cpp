#include "app/startup.h"

#include "services/local_database.h"
#include "services/threaded_password_hasher.h"

#include <QLabel>
#include <QVBoxLayout>

#include <exception>

namespace korvanta {
namespace {

std::unique_ptr<QWidget> makeCentredTextWindow(const QString& text, const char* objectName) {
    auto window = std::make_unique<QWidget>();
    window->setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(window.get());
    auto* label = new QLabel(text, window.get());
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    window->resize(720, 360);
    return window;
}

} // namespace

std::unique_ptr<QWidget> makeFatalScreen(const QString& error) {
    return makeCentredTextWindow(QString::fromUtf8(kFatalText) + error, "fatalText");
}

std::unique_ptr<QWidget> startUp(const QString& dataDirectory, const Clock& clock, Application& application) {
    try {
        application.database = openLocalDatabase(dataDirectory);
        application.store = std::make_unique<ShopStore>(*application.database, clock);
        application.store->setPasswordHasher(std::make_unique<ThreadedPasswordHasher>());
        application.store->load();
    } catch (const std::exception& error) {
        application.store.reset();
        application.database.reset();
        return makeFatalScreen(QString::fromUtf8(error.what()));
    }
    // Until the shell lands, the main window only says that the data is open.
    const QString ready = QStringLiteral("جاهز") + QLatin1Char('\n') + dataDirectory;
    auto window = makeCentredTextWindow(ready, "readyText");
    window->setWindowTitle(QStringLiteral("Korvanta | إدارة صالة اللعب"));
    return window;
}

} // namespace korvanta
