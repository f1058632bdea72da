#pragma once

#include <QColor>
#include <QFrame>

class QLabel;

namespace korvanta::ui {

// One of the operations page's four counters: its image, the number large and what it counts
// small, on a panel bordered in its colour.
class FloorCounter : public QFrame {
    Q_OBJECT

public:
    FloorCounter(const QString& label, const QString& icon, const QColor& colour, QWidget* parent = nullptr);

    void setValue(int value);
    QLabel* valueLabel() const { return m_value; }
    QLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    QLabel* m_value;
    QLabel* m_label;
};

} // namespace korvanta::ui
