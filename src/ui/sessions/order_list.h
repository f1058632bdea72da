#pragma once

#include "core/json.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class ShopAppState;

// The food and drinks on a session's bill: one row per order (a cancelled one struck through with
// its reason), the orders' total, and, where cancelling is allowed, a button that cancels an order
// of an open session for a user who may. Shows nothing while the session has no orders.
//
// setSession() reads the store again; the rows are made anew only when the orders themselves
// changed, so a press on a row's button survives every other change of the records.
class OrderList : public QWidget {
    Q_OBJECT

public:
    OrderList(ShopAppState& state, bool allowCancel, QWidget* parent = nullptr);

    void setSession(const std::string& sessionId);

    // The order's row: its title, subtitle and value labels and its cancel button, by object name.
    QWidget* row(const std::string& orderId) const;
    QLabel* totalLabel() const { return m_total; }

private:
    QWidget* makeRow(const Json& order, bool mayCancel);
    void askToCancel(const std::string& orderId);

    ShopAppState& m_app;
    ShopStore& m_store;
    bool m_allowCancel;
    QVBoxLayout* m_rows;
    QLabel* m_total;
    std::vector<std::pair<std::string, QWidget*>> m_rowWidgets;
    Json m_shown; // what the rows show: the orders and whether they could be cancelled
};

} // namespace korvanta::ui
