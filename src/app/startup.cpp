/*
 * Turns a data directory into the program's first window. Loading opens the database and fills the
 * store, on any thread, and hands back both or an error text. startUp then takes them over on the
 * toolkit's thread, connects the backup, alerts and account actions to the store, and builds the
 * window last, since its pages reach those services through the Application. That object must
 * therefore outlive the window.
 */
#include "app/startup.h"

#include "app/installation_id.h"
#include "build_info/build_info.h"
#include "services/drive/drive_backup.h"
#include "services/keychain_secret_store.h"
#include "services/local_database.h"
#include "services/printing/receipt_printer.h"
#include "services/threaded_background_work.h"
#include "services/threaded_password_hasher.h"
#include "ui/shell/session_alerts_presenter.h"
#include "ui/shell/shop_app.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace korvanta {
namespace {

// Layout and label are children of the window, so the caller owns everything through the one
// pointer returned.
std::unique_ptr<QWidget> makeCentredTextWindow(const QString& text, const char* objectName) {
    auto window = std::make_unique<QWidget>();
    window->setLayoutDirection(Qt::RightToLeft);
    auto* layout = new QVBoxLayout(window.get());
    auto* label = new QLabel(text, window.get());
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Lets the user copy the error text out of the window.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    window->resize(720, 360);
    return window;
}

// Any failure of attaching (no secret store, a full disk, a damaged state record) is kept as the
// one sentence the settings and data-protection pages show; the program goes on without backups.
void attachBackup(Application& application, const QString& dataDirectory, const Clock& clock) {
    if (!application.secrets)
        application.secrets = std::make_unique<KeychainSecretStore>();
    if (!application.timers)
        application.timers = std::make_unique<QtTimerSource>();
    try {
        if (!application.cloud)
            application.cloud = makeDriveBackup(*application.secrets, *application.timers, clock);
        application.backup = std::make_unique<OfflineBackup>(OfflineBackupServices{
            *application.secrets, *application.timers, clock, dataDirectory, application.cloud.get()});
        // The completion can arrive after the service is gone; the guarded pointer is null by then
        // and the result is dropped.
        QPointer<OfflineBackup> backup = application.backup.get();
        // Attaching can fail in two ways: through the completion handled here, or by an exception
        // thrown before there is one, which the catch below takes.
        backup->attach(*application.store, application.deviceId.toStdString()).then([backup](const Completion& done) {
            if (done.failed() && backup)
                backup->setLastError(kBackupAttachFailed);
        });
    } catch (const std::exception&) {
        if (application.backup)
            application.backup->setLastError(kBackupAttachFailed);
    }
}

// The program's own services, as the window's pages reach them.
class ApplicationServices final : public ui::ShopServices {
public:
    // Keeps a reference and looks the services up at each call, so the pages see what the
    // Application holds at that moment, null included.
    explicit ApplicationServices(const Application& application) : m_application(application) {}

    OfflineBackup* backup() const override { return m_application.backup.get(); }
    SessionNotifications* notifications() const override {
        return m_application.alerts ? &m_application.alerts->notifications() : nullptr;
    }
    const printing::ReceiptPrinter& printer() const override { return m_printer; }
    // Fixed when the program was built; answered through the event loop like any package query.
    void readPackageInfo(std::function<void(ui::PackageInfo)> done) const override {
        const BuildInfo info = buildInfo();
        // The details are captured by value because this function has returned by the time the
        // timer fires. The callback therefore never runs inside the call that asked for it.
        QTimer::singleShot(0, [done = std::move(done), info] {
            done({QString::fromStdString(info.version), info.buildNumber});
        });
    }

private:
    const Application& m_application;
    printing::ReceiptPrinter m_printer;
};

} // namespace

std::unique_ptr<QWidget> makeFatalScreen(const QString& error) {
    return makeCentredTextWindow(QString::fromUtf8(kFatalText) + error, "fatalText");
}

// Turns every standard exception into the error text, so a caller tells failure by the null store.
LoadedShop loadShop(const QString& dataDirectory, const Clock& clock) {
    LoadedShop loaded;
    try {
        loaded.database = openLocalDatabase(dataDirectory);
        loaded.store = std::make_unique<ShopStore>(*loaded.database, clock);
        loaded.store->load();
    } catch (const std::exception& error) {
        // The store was built on the database, so it goes first.
        loaded.store.reset();
        loaded.database.reset();
        loaded.error = error.what();
    }
    return loaded;
}

std::future<LoadedShop> loadShopInBackground(const QString& dataDirectory, const Clock& clock) {
    // The directory is copied for the thread, but the clock is only referenced and must outlive
    // the loading. The future's destructor waits for the thread, so a caller that leaves early
    // still blocks until the shop is read.
    return std::async(std::launch::async, [dataDirectory, &clock] { return loadShop(dataDirectory, clock); });
}

std::unique_ptr<QWidget> startUp(const QString& dataDirectory, const Clock& clock, Application& application) {
    return startUp(loadShop(dataDirectory, clock), clock, application, dataDirectory);
}

// Call it on the toolkit's thread with an Application that has no shop yet.
std::unique_ptr<QWidget> startUp(LoadedShop loaded, const Clock& clock, Application& application,
                                 const QString& dataDirectory) {
    // Returns before the Application is touched, so a failed load leaves it without store, backup
    // or services.
    if (!loaded.store)
        return makeFatalScreen(QString::fromStdString(loaded.error));
    // Only the pointers move; database and store stay at their addresses, so references between
    // them remain valid.
    application.database = std::move(loaded.database);
    application.store = std::move(loaded.store);
    // Both call back through this thread's event loop: made here, not on the loading thread.
    application.store->setPasswordHasher(std::make_unique<ThreadedPasswordHasher>());
    application.store->setBackgroundWork(std::make_unique<ThreadedBackgroundWork>());
    // Must come before attachBackup, which passes this identifier to the service.
    application.deviceId = installationId(clock);
    attachBackup(application, dataDirectory, clock);
    if (!application.withoutSystemAlerts)
        application.alerts = attachSessionAlerts(*application.store, clock);
    application.accounts = std::make_unique<ui::StoreAccountActions>(*application.store);
    application.services = std::make_unique<ApplicationServices>(application);
    ui::theme::apply(*qApp);
    auto window = std::make_unique<ui::ShopApp>(*application.store, application.accounts.get(), *application.services);
    // Only the pages that show the backup's status listen to it; the window as a whole does not.
    if (OfflineBackup* backup = application.backup.get())
        window->state().setBackupFlush([backup](bool forceCloud) { backup->flush(forceCloud); });
    // Null when alerts were left out; the presenter is created all the same.
    SessionNotifications* notifications = application.alerts ? &application.alerts->notifications() : nullptr;
    auto* alerts = new ui::SessionAlertsPresenter(window->state(), notifications);
    // The state's tick and a press in the window reach the same presenter: one drives the alerts,
    // the other acknowledges them.
    window->state().setAlertTick([alerts] { alerts->tick(); });
    window->setPressHook([alerts] { alerts->acknowledge(); });
    // As large as a counter screen usually is, but never larger than the screen at hand.
    const QSize available =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize() : QSize(1280, 800);
    // Each side is limited separately: with 1366 by 728 available, the window becomes 1280 by 728.
    window->resize(qMin(1280, available.width()), qMin(800, available.height()));
    return window;
}

} // namespace korvanta
