#pragma once

#include "ui/pages/page.h"

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class BookingRow;
class DayPicker;
class EmptyPanel;

// The bookings of the shell's selected day, every status, by start time; a new booking from the
// heading. Rows are kept by booking, so a status change updates its row in place.
class BookingsPage : public Page {
    Q_OBJECT

public:
    explicit BookingsPage(ShopAppState& state, QWidget* parent = nullptr);

    const std::vector<BookingRow*>& rows() const { return m_rows; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;

private:
    QPushButton* m_add = nullptr;
    DayPicker* m_dayPicker = nullptr;
    EmptyPanel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<BookingRow*> m_rows;
};

} // namespace korvanta::ui
