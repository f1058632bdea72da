#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <string>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace korvanta::ui {

class ChipRow;
class CounterSelector;
class SessionModeCard;
class ShopAppState;
class SwitchRow;
class TextField;
class TickRow;

// Starts play: one player on one device, or a group spread over several; timed or open. Opened
// from a device card (that device ticked), from a page's start button (none ticked), for a
// booking that arrived (its devices, players and length filled in), or to add a device to a
// running group. The people are shared over the ticked devices in the order they were ticked,
// so seven people on three devices play 3, 2 and 2.
class StartSessionDialog : public StandardDialog {
    Q_OBJECT

public:
    struct Options {
        RecordPtr booking = nullptr;
        RecordPtr device = nullptr;
        RecordPtr existing = nullptr; // an open group session to add a device to
        bool group = false;
    };

    StartSessionDialog(ShopAppState& state, Options options);

    // What the dialog holds now.
    bool isGroup() const { return m_group; }
    bool isOpenTime() const;
    int people() const { return m_people; }
    const std::vector<std::string>& selected() const { return m_selected; }

    SessionModeCard* singleCard() const { return m_single; }
    SessionModeCard* groupCard() const { return m_groupCard; }
    TextField* nameInput() const { return m_name; }
    TextField* phoneInput() const { return m_phone; }
    TickRow* deviceRow(const std::string& deviceId) const;
    CounterSelector* peopleCounter() const { return m_counter; }
    SwitchRow* openTimeSwitch() const { return m_openTime; }
    ChipRow* minuteChips() const { return m_minuteChips; }
    TextField* minutesInput() const { return m_minutes; }

    // Seven people on three devices: 3, 2, 2 (the first ones ticked take the rest).
    static std::vector<std::int64_t> share(std::int64_t people, std::size_t devices);

private:
    QWidget* buildModes();
    QWidget* buildDevices(const std::vector<RecordPtr>& freeDevices);
    QWidget* buildPeople();
    QWidget* buildLength();
    void chooseMode(bool group);
    void tick(const std::string& deviceId, bool ticked);
    void changePeople(int by);
    void redraw();
    Completion start();

    ShopAppState& m_app;
    Options m_options;
    bool m_group = false;
    int m_people = 1;
    std::vector<std::string> m_selected; // in the order ticked

    SessionModeCard* m_single = nullptr;
    SessionModeCard* m_groupCard = nullptr;
    TextField* m_name = nullptr;
    TextField* m_phone = nullptr;
    std::vector<std::pair<std::string, TickRow*>> m_deviceRows;
    QWidget* m_peopleSection = nullptr;
    CounterSelector* m_counter = nullptr;
    QLabel* m_bookingNotice = nullptr;
    SwitchRow* m_openTime = nullptr;
    QWidget* m_lengthSection = nullptr;
    ChipRow* m_minuteChips = nullptr;
    TextField* m_minutes = nullptr;
};

} // namespace korvanta::ui
