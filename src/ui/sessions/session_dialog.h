#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class LegCard;
class OrderList;
class ShopAppState;

// One session, live: a card per leg (running and finished), the orders on its bill, the total,
// and the buttons that add a device to a group, split the bill, take an order, finish the whole session or take
// a finish back within its two minutes. It reads the session from the store on every change of
// the records, so what the dialogs it opens change shows at once, and moves its clocks, prices and
// the undo button with the window's one-second tick.
//
// A change of the records keeps the cards of legs that are still there (and the focus on their
// buttons); only new legs get new cards.
class SessionDialog : public StandardDialog {
    Q_OBJECT

public:
    SessionDialog(ShopAppState& state, std::string sessionId);
    ~SessionDialog() override;

    const std::string& sessionId() const { return m_sessionId; }
    // The card of the leg, none when the session has no such leg.
    LegCard* legCard(const std::string& legId) const;
    std::vector<LegCard*> legCards() const;
    OrderList* orderList() const { return m_orders; }
    QLabel* totalLabel() const { return m_total; }
    QPushButton* addDeviceButton() const { return m_addDevice; }
    QPushButton* splitButton() const { return m_split; }
    QPushButton* addOrderButton() const { return m_addOrder; }
    QPushButton* finishButton() const { return m_finish; }
    QPushButton* undoButton() const { return m_undo; }

private:
    QWidget* buildTotal(QWidget* parent);
    QWidget* buildButtons(QWidget* parent);
    void refill();
    void tick();
    void showUndo(const Json& session, TimePoint now);

    ShopAppState& m_app;
    ShopStore& m_store;
    std::string m_sessionId;
    std::uint64_t m_listener = 0;

    QVBoxLayout* m_legColumn;
    std::vector<LegCard*> m_cards; // in the order shown
    OrderList* m_orders;
    QLabel* m_total;
    QPushButton* m_addDevice;
    QPushButton* m_split;
    QPushButton* m_addOrder;
    QPushButton* m_finish;
    QPushButton* m_undo;
};

} // namespace korvanta::ui
