// The session screens of the shell state: every page and dialog opens the live session, the
// dialogs that change a leg, the finish and the receipt through these, so each opens the same way.
#include "ui/shell/shop_app_state.h"

#include "core/record.h"
#include "domain/record_kinds.h"
#include "ui/printing/printer_setup_dialog.h"
#include "ui/printing/receipt_preview_dialog.h"
#include "ui/sessions/change_players_dialog.h"
#include "ui/sessions/extend_dialog.h"
#include "ui/sessions/finish_dialog.h"
#include "ui/sessions/session_dialog.h"
#include "ui/sessions/transfer_dialog.h"

namespace korvanta::ui {
namespace {

// The record of that kind under the id, none otherwise.
RecordPtr recordOf(const ShopStore& store, const QString& id, std::string_view kind) {
    const RecordPtr record = store.find(id.toStdString());
    return record && isKind(*record, kind) ? record : nullptr;
}

} // namespace

void ShopAppState::showSessionDialog(const QString& sessionId) {
    if (!m_window || !recordOf(m_store, sessionId, kinds::session))
        return;
    // One dialog per session: asking again brings the open one to the front.
    for (SessionDialog* open : m_window->findChildren<SessionDialog*>())
        if (open->isVisible() && open->sessionId() == sessionId.toStdString()) {
            open->raise();
            open->activateWindow();
            return;
        }
    (new SessionDialog(*this, sessionId.toStdString()))->open();
}

void ShopAppState::openExtendDialog(const QString& legId, bool edit) {
    if (const RecordPtr leg = recordOf(m_store, legId, kinds::leg); leg && m_window)
        (new ExtendDialog(*this, *leg, edit))->open();
}

void ShopAppState::openTransfer(const QString& legId) {
    if (const RecordPtr leg = recordOf(m_store, legId, kinds::leg); leg && m_window)
        (new TransferDialog(*this, *leg))->open();
}

void ShopAppState::openChangePlayers(const QString& legId) {
    if (const RecordPtr leg = recordOf(m_store, legId, kinds::leg); leg && m_window)
        (new ChangePlayersDialog(*this, *leg))->open();
}

void ShopAppState::openFinish(const QString& sessionId, const QString& legId) {
    if (!m_window || !recordOf(m_store, sessionId, kinds::session))
        return;
    std::optional<std::string> leg;
    if (!legId.isEmpty())
        leg = legId.toStdString();
    (new FinishDialog(*this, sessionId.toStdString(), std::move(leg)))->open();
}

void ShopAppState::openReceiptPreview(const QString& sessionId) {
    if (m_window && recordOf(m_store, sessionId, kinds::session))
        (new ReceiptPreviewDialog(*this, sessionId.toStdString()))->open();
}

void ShopAppState::openPrinterSetup() {
    if (m_window)
        (new PrinterSetupDialog(*this))->open();
}

} // namespace korvanta::ui
