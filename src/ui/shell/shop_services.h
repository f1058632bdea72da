#pragma once

#include <QString>

#include <functional>

namespace korvanta {
class OfflineBackup;
class SessionNotifications;
namespace printing {
class ReceiptPrinter;
}
} // namespace korvanta

namespace korvanta::ui {

// Which program runs: its version text and build number, as the about page shows them.
struct PackageInfo {
    QString version;
    int buildNumber = 0;
};

// What pages and dialogs reach beyond the store: the backup service, the alert service and the
// receipt printer. Start-up hands the window the program's own; tests hand it a double. Only the
// page that shows a service's status listens to that service.
class ShopServices {
public:
    virtual ~ShopServices() = default;

    // None when the backup service could not be set up.
    virtual OfflineBackup* backup() const = 0;
    // None when the program runs without system notifications.
    virtual SessionNotifications* notifications() const = 0;
    virtual const printing::ReceiptPrinter& printer() const = 0;
    // Answers later, on the window's thread, with the running program's version and build number.
    virtual void readPackageInfo(std::function<void(PackageInfo)> done) const = 0;
};

} // namespace korvanta::ui
