#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

#include <string>

class QLabel;
class QToolButton;

namespace korvanta {
class ShopStore;
}

namespace korvanta::ui {

class ShopAppState;

// A new number of players (1 to 16) for a running leg, from now on: the store closes the leg at
// its price so far and continues it with a new leg at the rate for the new number.
class ChangePlayersDialog : public StandardDialog {
    Q_OBJECT

public:
    ChangePlayersDialog(ShopAppState& state, const Json& leg);

    int players() const { return m_players; }
    QLabel* number() const { return m_number; }
    QToolButton* decreaseButton() const { return m_decrease; }
    QToolButton* increaseButton() const { return m_increase; }

private:
    QWidget* buildCounter(QWidget* parent);
    QWidget* buildFacts(const Json& leg, QWidget* parent);
    void change(int by);

    ShopStore& m_store;
    std::string m_legId;
    int m_players;
    QLabel* m_number;
    QToolButton* m_decrease;
    QToolButton* m_increase;
};

} // namespace korvanta::ui
