#pragma once

#include "core/json.h"

#include <QFrame>

class QLabel;

namespace korvanta::ui {

class Badge;
class ShopAppState;

// One booking in a list: who booked, when and on which devices, and its status. The bookings
// page, the dashboard's schedule and the search results show it.
class BookingRow : public QFrame {
    Q_OBJECT

public:
    BookingRow(ShopAppState& state, QWidget* parent = nullptr);

    void setBooking(const RecordPtr& booking);
    const std::string& bookingId() const { return m_bookingId; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShopAppState& m_app;
    std::string m_bookingId;
    QLabel* m_name;
    QLabel* m_details;
    Badge* m_status;
};

} // namespace korvanta::ui
