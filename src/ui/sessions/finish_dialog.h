#pragma once

#include "core/clock.h"
#include "ui/dialogs/standard_dialog.h"

#include <optional>
#include <string>
#include <vector>

class QLabel;

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class OrderList;
class ShopAppState;

// Review, then finish: one device of a session, or the whole session with its orders. The legs and
// the total move with the clock until the cashier confirms; the store prices the legs at the
// moment of confirming. Finishing the last running device finishes the whole session. Once a
// whole session is finished and closed, its receipt preview opens.
class FinishDialog : public StandardDialog {
    Q_OBJECT

public:
    FinishDialog(ShopAppState& state, const std::string& sessionId, std::optional<std::string> legId);

    // The leg this dialog finishes; none when it finishes the whole session.
    const std::optional<std::string>& legId() const { return m_legId; }
    QLabel* totalLabel() const { return m_total; }
    // The lines of the listed legs, in order.
    const std::vector<QLabel*>& legAmounts() const { return m_amounts; }

private:
    void tick();

    ShopAppState& m_app;
    ShopStore& m_store;
    std::string m_sessionId;
    std::optional<std::string> m_legId;
    std::vector<std::string> m_listed;
    std::vector<QLabel*> m_times;
    std::vector<QLabel*> m_amounts;
    OrderList* m_orders = nullptr;
    QLabel* m_total;
};

} // namespace korvanta::ui
