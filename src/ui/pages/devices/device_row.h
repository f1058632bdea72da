#pragma once

#include "core/clock.h"
#include "core/json.h"

#include <QFrame>

#include <string>

class QLabel;
class QToolButton;

namespace korvanta::ui {

class Badge;
class ShopAppState;

// One device on the devices page: its image, name, type and rate, its live state, and for a user
// who manages devices the edit and archive buttons.
class DeviceRow : public QFrame {
    Q_OBJECT

public:
    DeviceRow(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& deviceId() const { return m_deviceId; }
    void setDevice(const RecordPtr& device, TimePoint now);
    void tick(TimePoint now);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void confirmArchive();

    ShopAppState& m_app;
    std::string m_deviceId;
    RecordPtr m_device;
    QLabel* m_name;
    QLabel* m_details;
    Badge* m_state;
    QToolButton* m_edit;
    QToolButton* m_archive;
};

} // namespace korvanta::ui
