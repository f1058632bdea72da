#pragma once

#include "ui/pages/page.h"

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class StaffRow;

// The owner's page of staff accounts, in the store's order, with adding a member from the
// heading. Anybody else sees the shell's denied panel (the page registry's owner-only rule).
class StaffPage : public Page {
    Q_OBJECT

public:
    explicit StaffPage(ShopAppState& state, QWidget* parent = nullptr);

    const std::vector<StaffRow*>& rows() const { return m_rows; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;

private:
    QPushButton* m_add = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<StaffRow*> m_rows;
};

} // namespace korvanta::ui
