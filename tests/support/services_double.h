#pragma once

#include "services/printing/receipt_printer.h"
#include "ui/shell/shop_services.h"

#include <QTimer>

namespace korvanta::test {

// The services a window is handed in tests: none of the background services unless a test puts
// one in, and a receipt printer that gives up quickly.
class ServicesDouble final : public ui::ShopServices {
public:
    OfflineBackup* backup() const override { return backupService; }
    SessionNotifications* notifications() const override { return notificationService; }
    const printing::ReceiptPrinter& printer() const override { return receiptPrinter; }
    // A fixed version, answered through the event loop as the program's own answer is.
    void readPackageInfo(std::function<void(ui::PackageInfo)> done) const override {
        QTimer::singleShot(0, [done = std::move(done), info = packageInfo] { done(info); });
    }

    OfflineBackup* backupService = nullptr;
    SessionNotifications* notificationService = nullptr;
    ui::PackageInfo packageInfo{QStringLiteral("1.2.0"), 7};
    printing::ReceiptPrinter receiptPrinter{
        printing::ConnectionLimits{std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)}};
};

} // namespace korvanta::test
