#pragma once

#include "ui/pages/page.h"

#include <QDate>

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class Badge;
class BookingRow;
class ChipRow;
class DeviceBoard;
class EmptyPanel;
class StatTile;
class Surface;

// The counter's main page: the day's figures, the live line, every device as a card filtered by
// state and by game, and the next bookings. Figures that depend on the records alone are worked
// out when the records change; the cards, the free-device count and the state filter follow the
// clock every second.
class DashboardPage : public Page {
    Q_OBJECT

public:
    explicit DashboardPage(ShopAppState& state, QWidget* parent = nullptr);

    DeviceBoard* board() const { return m_board; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;
    void refreshLive() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeadingActions();
    QWidget* buildTiles();
    QWidget* buildLiveLine();
    QWidget* buildDevicesHeading();
    QWidget* buildGameFilter();
    QWidget* buildDevicesArea();
    QWidget* buildSchedule();
    void refillBookings();
    void showDevicesArea();
    void showTodaysValue(bool recompute);
    void showOccupancy();

    QPushButton* m_newBooking = nullptr;
    QPushButton* m_newSession = nullptr;
    StatTile* m_busyTile = nullptr;
    StatTile* m_freeTile = nullptr;
    StatTile* m_bookingsTile = nullptr;
    StatTile* m_valueTile = nullptr;
    QLabel* m_liveText = nullptr;
    QLabel* m_occupancy = nullptr;
    Badge* m_deviceCount = nullptr;
    QPushButton* m_addDevice = nullptr;
    ChipRow* m_stateChips = nullptr;
    QWidget* m_gameFilter = nullptr;
    QPushButton* m_showAllGames = nullptr;
    ChipRow* m_gameChips = nullptr;
    EmptyPanel* m_noDevices = nullptr;
    QPushButton* m_firstDevice = nullptr;
    EmptyPanel* m_noMatch = nullptr;
    DeviceBoard* m_board = nullptr;
    QVBoxLayout* m_bookings = nullptr;
    std::vector<BookingRow*> m_bookingRows;
    Surface* m_noBookings = nullptr;

    bool m_hasDevices = false;
    QDate m_valueDay; // the day the shown value is for; none while it is not shown
};

} // namespace korvanta::ui
