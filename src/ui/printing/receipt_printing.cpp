/*
 * Prints a session's receipt, opening the printer setup first when no printer is configured. The
 * caller gets a completion either way; with the setup it settles only after that dialog has
 * closed.
 */
#include "ui/printing/receipt_printing.h"

#include "core/state_error.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "services/printing/receipt_data.h"
#include "services/printing/receipt_printer.h"
#include "ui/printing/printer_setup_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/shop_services.h"

namespace korvanta::ui {
namespace {

Completion send(ShopAppState& state, const std::string& sessionId, const Json& printer) {
    ShopStore& store = state.store();
    return state.services().printer().printInvoice(printing::ReceiptData::fromStore(store, sessionId), printer);
}

} // namespace

Completion printReceipt(ShopAppState& state, const std::string& sessionId) {
    const Json printer = setting(state.store(), "printer");
    if (printing::ReceiptPrinter::isConfigured(printer))
        return send(state, sessionId, printer);

    Completion done;
    auto* setup = new PrinterSetupDialog(state);
    // finished is emitted however the dialog closes, so the settings decide, not the dialog's
    // result. If the printer was saved but its test page failed, closing the dialog still sends
    // the receipt; with no printer saved, the completion fails.
    QObject::connect(setup, &QDialog::finished, &state, [&state, sessionId, done] {
        const Json chosen = setting(state.store(), "printer");
        if (!printing::ReceiptPrinter::isConfigured(chosen)) {
            done.fail(refusal({}));
            return;
        }
        send(state, sessionId, chosen).then([done](const Completion& sent) { done.settleLike(sent); });
    });
    setup->open();
    return done;
}

} // namespace korvanta::ui
