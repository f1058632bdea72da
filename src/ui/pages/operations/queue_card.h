#pragma once

#include "core/json.h"

#include <QFrame>

#include <string>

class QAction;
class QLabel;

namespace korvanta::ui {

class Badge;
class MoreMenuButton;
class ShopAppState;

// One walk-in waiting for a device: the place in the line, the name, how many play, the device
// type wanted and the status, the arrival time, and the ⋮ menu that calls, seats or lets the entry
// go. A called entry is framed in amber so the counter sees who is expected. The menu is offered
// to everyone; the store decides who may change the queue.
class QueueCard : public QFrame {
    Q_OBJECT

public:
    QueueCard(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& entryId() const { return m_entryId; }
    void setEntry(const RecordPtr& entry, int place);

    QLabel* placeLabel() const { return m_place; }
    QLabel* nameLabel() const { return m_name; }
    Badge* playersBadge() const { return m_players; }
    Badge* typeBadge() const { return m_type; }
    Badge* statusBadge() const { return m_status; }
    QLabel* arrivalLabel() const { return m_arrival; }
    MoreMenuButton* menuButton() const { return m_menu; }
    QAction* menuEntry(const QString& text) const;
    bool isCalled() const { return m_called; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setStatus(const QString& status);

    ShopAppState& m_app;
    std::string m_entryId;
    bool m_called = false;
    QLabel* m_place;
    QLabel* m_name;
    Badge* m_players;
    Badge* m_type;
    Badge* m_status;
    QLabel* m_arrival;
    MoreMenuButton* m_menu;
};

} // namespace korvanta::ui
