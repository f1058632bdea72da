#pragma once

#include "ui/dialogs/standard_dialog.h"

#include <string>

class QLabel;

namespace korvanta::ui {

class ShopAppState;

// The receipt on screen before it is printed: a cream card imitating the paper, with the shop,
// the customer, the date, one line per device with its time and amount, the orders and the total,
// gathered once when the dialog opens. "طباعة الوصل" prints it (asking for the printer first when
// none is set up); a failure shows in the dialog, which stays open.
class ReceiptPreviewDialog : public StandardDialog {
    Q_OBJECT

public:
    ReceiptPreviewDialog(ShopAppState& state, std::string sessionId);

    const std::string& sessionId() const { return m_sessionId; }
    // The card imitating the paper; its rows carry the object names "receiptRow" (label and value
    // as "receiptRowLabel" and "receiptRowValue").
    QWidget* paper() const { return m_paper; }

private:
    std::string m_sessionId;
    QWidget* m_paper;
};

} // namespace korvanta::ui
