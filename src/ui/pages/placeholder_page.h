#pragma once

#include "ui/pages/page.h"

namespace korvanta::ui {

// A page whose screen is not built yet: its heading only, behind the same access check as the
// real page will have.
class PlaceholderPage : public Page {
    Q_OBJECT

public:
    PlaceholderPage(ShopAppState& state, int number, QWidget* parent = nullptr);

protected:
    void build(QVBoxLayout* layout) override;
};

} // namespace korvanta::ui
