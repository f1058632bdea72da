#pragma once

#include "ui/dialogs/standard_dialog.h"

namespace korvanta::ui {

class CounterSelector;
class SelectField;
class ShopAppState;
class TextField;

// Puts a walk-in on the waiting list: name, phone, how many play (1 to 32) and the device type
// wanted. The entry takes its place by arrival.
class QueueDialog : public StandardDialog {
    Q_OBJECT

public:
    explicit QueueDialog(ShopAppState& state);

    TextField* nameInput() const { return m_name; }
    TextField* phoneInput() const { return m_phone; }
    CounterSelector* players() const { return m_players; }
    SelectField* typeInput() const { return m_type; }

private:
    void setPlayers(int players);

    ShopAppState& m_app;
    int m_count = 1;
    QString m_chosenType;
    TextField* m_name;
    TextField* m_phone;
    CounterSelector* m_players;
    SelectField* m_type;
};

} // namespace korvanta::ui
