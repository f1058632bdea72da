#pragma once

#include "ui/dialogs/standard_dialog.h"

#include <string>
#include <vector>

class QLabel;

namespace korvanta::ui {

class CounterSelector;
class ShopAppState;
class TextField;
class TickRow;

// Takes an order onto a running session's bill: one product chosen among those that may be
// ordered, a quantity from 1 to 99 and optional notes. The bill is the whole session's, whichever
// device the order is for.
class OrderDialog : public StandardDialog {
    Q_OBJECT

public:
    OrderDialog(ShopAppState& state, std::string sessionId);

    // The product's row, none when the product is not offered.
    TickRow* productRow(const std::string& productId) const;
    QLabel* noProductsLabel() const { return m_none; }
    CounterSelector* quantity() const { return m_quantity; }
    TextField* notesInput() const { return m_notes; }

private:
    void choose(const std::string& productId);
    void setQuantity(int quantity);
    Completion save();

    ShopAppState& m_app;
    std::string m_sessionId;
    std::string m_chosen;
    int m_count = 1;
    std::vector<std::pair<std::string, TickRow*>> m_rows;
    QLabel* m_none;
    CounterSelector* m_quantity;
    TextField* m_notes;
};

} // namespace korvanta::ui
