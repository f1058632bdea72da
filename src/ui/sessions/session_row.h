#pragma once

#include "core/json.h"

#include <QAbstractButton>

#include <string>

class QLabel;

namespace korvanta::ui {

class MaterialIcon;
class ShopAppState;

// One session in a list (the open groups, the history, a customer's visits, the search results):
// a group or person icon, the name, the devices of its legs, when it started and who started it,
// and its bill. Pressing the row opens the session's dialog. tick() moves the bill of a running
// session with the clock without touching anything else.
class SessionRow : public QAbstractButton {
    Q_OBJECT

public:
    SessionRow(ShopAppState& state, QWidget* parent = nullptr);

    const std::string& sessionId() const { return m_sessionId; }
    void setSession(const RecordPtr& session);
    void tick();

    QLabel* nameLabel() const { return m_name; }
    QLabel* devicesLabel() const { return m_devices; }
    QLabel* startLabel() const { return m_start; }
    QLabel* totalLabel() const { return m_total; }
    QSize sizeHint() const override;

    // "2026/03/05 • 04:00 م" in the Arabic locale.
    static QString startText(const Json& session);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    ShopAppState& m_app;
    std::string m_sessionId;
    MaterialIcon* m_icon;
    QLabel* m_name;
    QLabel* m_devices;
    QLabel* m_start;
    QLabel* m_total;
    bool m_hovered = false;
};

} // namespace korvanta::ui
