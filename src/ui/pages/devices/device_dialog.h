#pragma once

#include "core/json.h"
#include "ui/dialogs/standard_dialog.h"

namespace korvanta::ui {

class SelectField;
class ShopAppState;
class SwitchRow;
class TextField;

// Adds a device to the lounge or edits one: name, type, the three rates, VIP and out of service,
// the games on it and notes. For a new device, choosing a type with a configured default price
// fills in the hourly rate. The rates are read as the counter types them (a decimal number of
// pounds); the store decides the rest and its refusal stays in the dialog with what was typed.
class DeviceDialog : public StandardDialog {
    Q_OBJECT

public:
    DeviceDialog(ShopAppState& state, RecordPtr device);

    TextField* nameInput() const { return m_name; }
    SelectField* typeInput() const { return m_type; }
    TextField* rateInput() const { return m_rate; }
    TextField* groupRateInput() const { return m_groupRate; }
    TextField* multiplayerRateInput() const { return m_multiplayerRate; }
    SwitchRow* vipSwitch() const { return m_vip; }
    SwitchRow* maintenanceSwitch() const { return m_maintenance; }
    TextField* gamesInput() const { return m_games; }
    TextField* notesInput() const { return m_notes; }

private:
    Completion save();
    void chooseType(const QString& type);

    ShopAppState& m_app;
    RecordPtr m_device; // none for a new device
    QString m_chosenType;
    TextField* m_name;
    SelectField* m_type;
    TextField* m_rate;
    TextField* m_groupRate;
    TextField* m_multiplayerRate;
    SwitchRow* m_vip;
    SwitchRow* m_maintenance;
    TextField* m_games;
    TextField* m_notes;
};

} // namespace korvanta::ui
