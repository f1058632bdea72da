#pragma once

#include "core/json.h"

#include <QFrame>

#include <vector>

class QAction;
class QLabel;
class QPushButton;

namespace korvanta::ui {

class Badge;
class MoreMenuButton;
class ShopAppState;

// One booking in a list: who booked, the day and the slot, the devices, and its status. While the
// booking is pending it also offers "بدء اللعب" (the start dialog filled from the booking) and the
// ⋮ menu: reschedule, the statuses, and cancelling; each entry is enabled only with its permission.
// The bookings page, the dashboard's schedule and the search results show it.
class BookingRow : public QFrame {
    Q_OBJECT

public:
    BookingRow(ShopAppState& state, QWidget* parent = nullptr);

    void setBooking(const RecordPtr& booking);
    const std::string& bookingId() const { return m_bookingId; }

    Badge* statusBadge() const { return m_status; }
    QPushButton* startButton() const { return m_start; }
    MoreMenuButton* menuButton() const { return m_menu; }
    // The menu entry showing that text, or null.
    QAction* menuEntry(const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setStatus(const QString& status);
    void startPlay();
    void reschedule();

    ShopAppState& m_app;
    std::string m_bookingId;
    QLabel* m_name;
    QLabel* m_slot;
    QLabel* m_devices;
    Badge* m_status;
    QPushButton* m_start;
    MoreMenuButton* m_menu;
    std::vector<QAction*> m_bookEntries; // need "book"
    QAction* m_cancelEntry;              // needs "cancel"
};

} // namespace korvanta::ui
