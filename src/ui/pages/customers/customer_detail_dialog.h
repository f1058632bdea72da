#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <vector>

class QLabel;

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class ShopAppState;

// A customer's visits: how many sessions are recorded and one row per session, open or closed,
// each opening that session. Sessions belong to the customer by phone, or by name when the
// customer has no phone. Nothing is saved here, so there is no bottom button.
class CustomerDetailDialog : public StandardDialog {
    Q_OBJECT

public:
    CustomerDetailDialog(ShopAppState& state, const RecordPtr& customer);

    // The customer's sessions, not archived, in store order.
    static std::vector<RecordPtr> sessionsOf(const ShopStore& store, const Json& customer);

    QLabel* countLabel() const { return m_count; }

private:
    QLabel* m_count;
};

} // namespace korvanta::ui
