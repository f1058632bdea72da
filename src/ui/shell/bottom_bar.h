#pragma once

#include <QAbstractButton>
#include <QFrame>

#include <vector>

class QLabel;

namespace korvanta::ui {

class KorvantaNavIcon;
class ShopAppState;

// The bottom navigation bar of the narrow layout: the devices, groups, bookings and food pages,
// and "المزيد" for the drawer. The entry of the page shown is highlighted; any page not on the
// bar highlights "المزيد".
class BottomBar : public QFrame {
    Q_OBJECT

public:
    explicit BottomBar(ShopAppState& state, QWidget* parent = nullptr);

    void refresh();
    int highlighted() const { return m_highlighted; }

signals:
    void moreRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShopAppState& m_state;
    std::vector<QAbstractButton*> m_buttons;
    std::vector<KorvantaNavIcon*> m_icons;
    std::vector<QLabel*> m_labels;
    int m_highlighted = -1;
};

} // namespace korvanta::ui
