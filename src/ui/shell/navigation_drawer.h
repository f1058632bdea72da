#pragma once

#include <QWidget>

class QPropertyAnimation;

namespace korvanta::ui {

class ShopAppState;
class Sidebar;

// The navigation column of the narrow layout: it slides in from the start side over the dimmed
// window and closes when an entry is chosen or the dimmed part is pressed.
class NavigationDrawer : public QWidget {
    Q_OBJECT

public:
    NavigationDrawer(ShopAppState& state, QWidget* window);

    void open();
    void close();
    bool isOpen() const { return m_open; }
    Sidebar* sidebar() const { return m_sidebar; }

    static constexpr int kWidth = 280;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect panelGeometry(bool shown) const;

    Sidebar* m_sidebar;
    QPropertyAnimation* m_slide;
    bool m_open = false;
};

} // namespace korvanta::ui
