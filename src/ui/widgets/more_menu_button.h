#pragma once

#include <QToolButton>

#include <functional>

class QAction;
class QMenu;

namespace korvanta::ui {

// The ⋮ button of a row: a menu of the row's further actions, each enabled or not by its owner.
class MoreMenuButton : public QToolButton {
    Q_OBJECT

public:
    explicit MoreMenuButton(const QString& toolTip = QStringLiteral("المزيد"), QWidget* parent = nullptr);

    QAction* addEntry(const QString& text, std::function<void()> action, bool enabled = true);
    QMenu* entries() const { return m_menu; }

private:
    QMenu* m_menu;
};

} // namespace korvanta::ui
