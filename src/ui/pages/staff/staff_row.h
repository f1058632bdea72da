#pragma once

#include "core/json.h"

#include <QFrame>

class QLabel;
class QToolButton;

namespace korvanta::ui {

class Badge;
class ShopAppState;

// One staff account on the staff page: name, user name and role, enabled or disabled, and the
// owner's buttons: edit (every account), permissions and enable/disable (all but the owner's).
class StaffRow : public QFrame {
    Q_OBJECT

public:
    StaffRow(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& staffId() const { return m_staffId; }
    void setStaff(const RecordPtr& staff);

    Badge* stateBadge() const { return m_state; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* permissionsButton() const { return m_permissions; }
    QToolButton* toggleButton() const { return m_toggle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShopAppState& m_app;
    std::string m_staffId;
    RecordPtr m_staff;
    QLabel* m_name;
    QLabel* m_details;
    Badge* m_state;
    QToolButton* m_edit;
    QToolButton* m_permissions;
    QToolButton* m_toggle;
};

} // namespace korvanta::ui
