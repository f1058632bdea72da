#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "ui/widgets/surface.h"

#include <string>

class QLabel;
class QPushButton;

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class Badge;
class ClockFace;
class MaterialIcon;
class ShopAppState;

// One leg of a session in the live session dialog: its device, whether it still runs, the time
// played (counting up) and its price so far, the players and its times, and for a running leg the
// actions the user may take on it (extend, transfer, set the length, players, finish this device),
// each shown only with its permission.
//
// setLeg() takes the leg as it is after a change of the records; tick() redraws only the clock
// and the price, so that a dialog ticking every second is never laid out again.
class LegCard : public Surface {
    Q_OBJECT

public:
    explicit LegCard(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& legId() const { return m_legId; }
    void setLeg(const RecordPtr& leg, TimePoint now);
    void tick(TimePoint now);

    QLabel* deviceName() const { return m_deviceName; }
    Badge* badge() const { return m_badge; }
    ClockFace* clock() const { return m_clock; }
    QLabel* amount() const { return m_amount; }
    QLabel* line() const { return m_line; }
    QPushButton* extendButton() const { return m_extend; }
    QPushButton* transferButton() const { return m_transfer; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* playersButton() const { return m_players; }
    QPushButton* finishButton() const { return m_finish; }

private:
    QWidget* buildActions();

    ShopAppState& m_app;
    ShopStore& m_store;
    std::string m_legId;
    RecordPtr m_leg;

    MaterialIcon* m_icon;
    QLabel* m_deviceName;
    Badge* m_badge;
    ClockFace* m_clock;
    QLabel* m_amount;
    QLabel* m_line;
    QWidget* m_actions;
    QPushButton* m_extend;
    QPushButton* m_transfer;
    QPushButton* m_edit;
    QPushButton* m_players;
    QPushButton* m_finish;
};

} // namespace korvanta::ui
