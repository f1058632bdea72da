#pragma once

#include "core/json.h"

#include <QFrame>

#include <string>
#include <vector>

class QAbstractButton;
class QLabel;

namespace korvanta::ui {

class Badge;
class ElidedLabel;
class ShopAppState;

// One controller (gamepad): its status in its colour, its name and notes, and a chip per status;
// pressing a chip saves the controller with that status, for a user who may manage controllers.
// The card's border takes the status colour, so the grid reads at a glance.
class ControllerCard : public QFrame {
    Q_OBJECT

public:
    ControllerCard(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& controllerId() const { return m_controllerId; }
    void setController(const RecordPtr& controller);

    Badge* statusBadge() const { return m_status; }
    QLabel* nameLabel() const;
    QLabel* notesLabel() const { return m_notes; }
    // The chip of a status, none for a status that is not one of the four.
    QAbstractButton* chip(const QString& status) const;

    // A controller status's colour: free green, in use blue, charging amber, broken red.
    static QColor statusColour(const QString& status);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShopAppState& m_app;
    std::string m_controllerId;
    QString m_current;
    Badge* m_status;
    ElidedLabel* m_name;
    QLabel* m_notes;
    std::vector<std::pair<QString, QAbstractButton*>> m_chips;
};

} // namespace korvanta::ui
