#pragma once

#include "core/json.h"
#include "domain/completion.h"
#include "fonts/product_fonts.h"
#include "services/printing/bluetooth_scan.h"
#include "services/printing/found_printer.h"
#include "services/printing/printer_connector.h"
#include "services/printing/printer_target.h"
#include "services/printing/receipt_data.h"

#include <QString>

namespace korvanta {
class ShopStore;
}

namespace korvanta::printing {

class EscPosTicket;

// The shop's receipt printer: its configuration (the "printer" field of the settings record),
// the receipt as the printer receives it, and the delivery. Holds no state of its own beyond how
// long a printer may keep the counter waiting and the typeface of the receipts, so one instance
// serves the whole program. Refusals are StateErrors carrying the Arabic sentence; printing
// settles a Completion later and never waits on the calling thread.
class ReceiptPrinter {
public:
    explicit ReceiptPrinter(ConnectionLimits limits = {},
                            QString fontFamily = QString::fromLatin1(fonts::kCairoFamily));

    // Whether a configuration names a printer that can be reached: a network host, a Bluetooth
    // address or a Low Energy device id.
    static bool isConfigured(const Json& configuration);
    // The settings page's line for the configured printer.
    static QString description(const Json& configuration);
    // A network printer's configuration; the host is trimmed. Refuses an empty host or a port
    // outside 1-65535.
    static Json networkConfig(const QString& host, int paper, qint64 port);
    // The configuration of a printer found by scanBluetooth.
    static Json bluetoothConfig(const FoundPrinter& device, int paper);
    // Where the configuration's printer is reached; refuses a type it does not know.
    static PrinterTarget _device(const Json& configuration);
    // Stores the configuration as the settings' "printer", through the store's logged changes.
    static Completion saveConfiguration(ShopStore& store, const Json& configuration);

    // Searches for classic and Low Energy Bluetooth printers.
    void scanBluetooth(ScanDone done) const;

    // Lays the receipt out for the configured paper and sends it. Settles once the printer has
    // taken every byte and the connection is closed, or fails with the sentence for the user;
    // the connection is released either way.
    Completion printInvoice(const ReceiptData& data, const Json& configuration) const;
    // Appends the receipt (or the test page) to a ticket.
    void _receipt(EscPosTicket& ticket, const ReceiptData& data) const;
    // The bytes printInvoice would send.
    QByteArray ticketBytes(const ReceiptData& data, const Json& configuration) const;

private:
    ConnectionLimits m_limits;
    QString m_fontFamily;
};

} // namespace korvanta::printing
