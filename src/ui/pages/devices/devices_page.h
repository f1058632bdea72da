#pragma once

#include "ui/pages/page.h"

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class DeviceRow;
class EmptyPanel;

// The shop's devices with their rates and live states, where the owner adds, edits and archives
// them.
class DevicesPage : public Page {
    Q_OBJECT

public:
    explicit DevicesPage(ShopAppState& state, QWidget* parent = nullptr);

    const std::vector<DeviceRow*>& rows() const { return m_rows; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;
    void refreshLive() override;

private:
    QPushButton* m_add = nullptr;
    EmptyPanel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<DeviceRow*> m_rows;
};

} // namespace korvanta::ui
