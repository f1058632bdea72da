#pragma once

#include "ui/pages/page.h"

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class CustomerRow;
class EmptyPanel;

// The shop's registered customers, in the store's order; adding one from the heading. Every user
// sees the list and the customers' sessions; adding and deleting need the customers permission.
class CustomersPage : public Page {
    Q_OBJECT

public:
    explicit CustomersPage(ShopAppState& state, QWidget* parent = nullptr);

    const std::vector<CustomerRow*>& rows() const { return m_rows; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;

private:
    QPushButton* m_add = nullptr;
    EmptyPanel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<CustomerRow*> m_rows;
};

} // namespace korvanta::ui
