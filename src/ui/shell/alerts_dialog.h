#pragma once

#include "ui/dialogs/standard_dialog.h"

namespace korvanta::ui {

class ShopAppState;

// The bell's list: every device whose time is nearly or fully used, with its state; choosing one
// opens its running session. With nothing to show it says that all is well.
class AlertsDialog : public StandardDialog {
    Q_OBJECT

public:
    explicit AlertsDialog(ShopAppState& state);
};

} // namespace korvanta::ui
