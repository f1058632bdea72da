#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <string>
#include <utility>
#include <vector>

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class ShopAppState;
class TickRow;

// Moves a running leg to another device, when a controller fails or the players want another
// console. Only devices that are free now are offered (in service, nothing running on them);
// nothing is chosen at first. The leg keeps its start and its price.
class TransferDialog : public StandardDialog {
    Q_OBJECT

public:
    TransferDialog(ShopAppState& state, const Json& leg);

    const std::string& chosen() const { return m_chosen; }
    // The row of a device offered, none for a device that is not.
    TickRow* deviceRow(const std::string& deviceId) const;

private:
    void choose(const std::string& deviceId);
    Completion save();

    ShopStore& m_store;
    std::string m_legId;
    std::string m_chosen;
    std::vector<std::pair<std::string, TickRow*>> m_rows;
};

} // namespace korvanta::ui
