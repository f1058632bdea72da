#pragma once

#include "ui/pages/page.h"

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class EmptyPanel;
class ProductRow;

// The shop's menu of food and drinks: a row per product that is not archived, in the store's
// order, and the button that adds one for a user who manages the menu. Rows are kept by product,
// so an edit updates its row in place.
class FoodPage : public Page {
    Q_OBJECT

public:
    explicit FoodPage(ShopAppState& state, QWidget* parent = nullptr);

    QPushButton* addButton() const { return m_add; }
    EmptyPanel* emptyPanel() const { return m_empty; }
    const std::vector<ProductRow*>& rows() const { return m_rows; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;

private:
    QPushButton* m_add = nullptr;
    EmptyPanel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<ProductRow*> m_rows;
};

} // namespace korvanta::ui
