#pragma once

#include "ui/dialogs/standard_dialog.h"

#include <string>
#include <utility>
#include <vector>

class QLabel;

namespace korvanta::ui {

class BookingStartButton;
class CounterSelector;
class ShopAppState;
class SwitchRow;
class TextField;
class TickRow;

// Books devices for a slot ahead: who, a phone, the start (date, then time), the length, how
// many people, and either devices picked in the order chosen or a number of devices the store
// assigns itself. Refusals (a conflict names the device and the booking in the way) stay in the
// dialog with everything chosen.
class BookingDialog : public StandardDialog {
    Q_OBJECT

public:
    explicit BookingDialog(ShopAppState& state);

    TextField* nameInput() const { return m_name; }
    TextField* phoneInput() const { return m_phone; }
    BookingStartButton* startButton() const { return m_start; }
    TextField* minutesInput() const { return m_minutes; }
    CounterSelector* peopleCounter() const { return m_people; }
    SwitchRow* autoAssignSwitch() const { return m_auto; }
    CounterSelector* deviceCounter() const { return m_deviceCount; }
    TickRow* deviceTile(const std::string& deviceId) const;
    TextField* notesInput() const { return m_notes; }
    const std::vector<std::string>& chosen() const { return m_chosen; }

private:
    QWidget* buildDevices();
    void choose(const std::string& deviceId, bool chosen);
    void redraw();
    Completion save();

    ShopAppState& m_app;
    int m_peopleCount = 1;
    int m_devicesWanted = 1;
    std::vector<std::string> m_chosen; // in the order chosen

    TextField* m_name;
    TextField* m_phone;
    BookingStartButton* m_start;
    TextField* m_minutes;
    CounterSelector* m_people;
    SwitchRow* m_auto;
    CounterSelector* m_deviceCount;
    QWidget* m_tiles;
    std::vector<std::pair<std::string, TickRow*>> m_deviceTiles;
    TextField* m_notes;
};

} // namespace korvanta::ui
