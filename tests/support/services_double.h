#pragma once

#include "services/printing/receipt_printer.h"
#include "ui/shell/shop_services.h"

namespace korvanta::test {

// The services a window is handed in tests: none of the background services unless a test puts
// one in, and a receipt printer that gives up quickly.
class ServicesDouble final : public ui::ShopServices {
public:
    OfflineBackup* backup() const override { return backupService; }
    SessionNotifications* notifications() const override { return notificationService; }
    const printing::ReceiptPrinter& printer() const override { return receiptPrinter; }

    OfflineBackup* backupService = nullptr;
    SessionNotifications* notificationService = nullptr;
    printing::ReceiptPrinter receiptPrinter{
        printing::ConnectionLimits{std::chrono::milliseconds(2000), std::chrono::milliseconds(2000)}};
};

} // namespace korvanta::test
