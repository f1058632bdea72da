#pragma once

#include "ui/pages/page.h"

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class EmptyPanel;
class SessionRow;

// The group sessions still open, in the store's order, each as a session row whose bill runs with
// the clock; and the button that starts a new group for a user who may start play.
class GroupsPage : public Page {
    Q_OBJECT

public:
    explicit GroupsPage(ShopAppState& state, QWidget* parent = nullptr);

    QPushButton* newGroupButton() const { return m_add; }
    EmptyPanel* emptyPanel() const { return m_empty; }
    const std::vector<SessionRow*>& rows() const { return m_rows; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;
    void refreshLive() override;

private:
    QPushButton* m_add = nullptr;
    EmptyPanel* m_empty = nullptr;
    QVBoxLayout* m_list = nullptr;
    std::vector<SessionRow*> m_rows;
};

} // namespace korvanta::ui
