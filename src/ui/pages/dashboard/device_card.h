#pragma once

#include "core/clock.h"
#include "core/json.h"

#include <QColor>
#include <QFrame>

#include <string>

class QLabel;
class QPushButton;

namespace korvanta::ui {

class Badge;
class TintedBox;
class ClockFace;
class ElidedLabel;
class MaterialIcon;
class ShopAppState;

// One device at a glance: its live state and colour, who plays on it, the clock counting down
// (or up for open play), the times, a booking that is coming, the running bill (or the hourly
// rate while it is free) and the buttons that start, extend or open its session. The dashboard
// and the search results show it.
//
// setDevice() takes the device as it is after a change of the records and redraws everything;
// tick() redraws only what moves with the clock, and changes no widget's size, so a page of cards
// ticking every second is never laid out again.
class DeviceCard : public QFrame {
    Q_OBJECT

public:
    DeviceCard(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& deviceId() const { return m_deviceId; }
    void setDevice(const RecordPtr& device, TimePoint now);
    void tick(TimePoint now);
    // The state shown since the last setDevice or tick.
    const std::string& stateText() const { return m_stateText; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildUi();
    QWidget* buildHead();
    QWidget* buildBookingBox();
    QWidget* buildButtons();
    void showState(const std::string& state);
    void showBookingBox();

    ShopAppState& m_app;
    std::string m_deviceId;
    RecordPtr m_device;
    RecordPtr m_leg;     // the running leg, none while free
    RecordPtr m_session; // the leg's session
    std::string m_stateText;
    QColor m_colour;

    TintedBox* m_tile;
    MaterialIcon* m_typeIcon;
    QLabel* m_name;
    QLabel* m_kind;
    Badge* m_badge;
    MaterialIcon* m_sessionIcon;
    ElidedLabel* m_sessionName;
    QLabel* m_players;
    QLabel* m_caption;
    ClockFace* m_clock;
    QLabel* m_centreLine;
    QLabel* m_startLine;
    QLabel* m_endLine;
    QWidget* m_bookingBox;
    QLabel* m_bookingLead;
    QLabel* m_bookingDetail;
    QLabel* m_amountLabel;
    QLabel* m_amount;
    QPushButton* m_start;
    QPushButton* m_outOfService;
    QPushButton* m_extend;
    QPushButton* m_details;
};

} // namespace korvanta::ui
