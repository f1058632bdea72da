#pragma once

#include <QColor>
#include <QFrame>

class QHBoxLayout;

namespace korvanta::ui {

// A rounded box filled with a colour and no border, its content in a row with the given inner
// spacing: an icon tile, a notice, the booking box of a device card.
class TintedBox : public QFrame {
    Q_OBJECT

public:
    TintedBox(const QColor& fill, int radius, int padding, QWidget* parent = nullptr);

    QHBoxLayout* contentLayout() const { return m_layout; }
    const QColor& fill() const { return m_fill; }
    void setFill(const QColor& fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    int m_radius;
    QHBoxLayout* m_layout;
};

} // namespace korvanta::ui
