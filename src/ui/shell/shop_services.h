#pragma once

namespace korvanta {
class OfflineBackup;
class SessionNotifications;
namespace printing {
class ReceiptPrinter;
}
} // namespace korvanta

namespace korvanta::ui {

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
};

} // namespace korvanta::ui
