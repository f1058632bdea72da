#pragma once

#include "ui/pages/page.h"

namespace korvanta::ui {

// What replaces the page while a search text is set: every matching device, session, booking
// and customer, under a heading whose "مسح البحث" brings the page back.
class SearchResultsPage : public Page {
    Q_OBJECT

public:
    SearchResultsPage(ShopAppState& state, QWidget* parent = nullptr);

protected:
    bool maySee() const override { return true; }
    void build(QVBoxLayout* layout) override;
};

} // namespace korvanta::ui
