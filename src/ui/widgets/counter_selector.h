#pragma once

#include <QColor>
#include <QFrame>

class QLabel;
class QToolButton;

namespace korvanta::ui {

// A counter box: the label (muted, small) above the value and its unit in the colour, with a
// round decrease button (disabled below 2) and an increase button (always enabled). The caller
// keeps the value and its own upper limit; the buttons only ask.
class CounterSelector : public QFrame {
    Q_OBJECT

public:
    CounterSelector(const QString& label, const QString& unit, int value, const QColor& colour,
                    QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    void setLabel(const QString& label);
    void setUnit(const QString& unit);
    QString valueText() const;

signals:
    void decreaseRequested();
    void increaseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_unit;
    int m_value;
    QLabel* m_label;
    QLabel* m_valueLabel;
    QToolButton* m_decrease;
};

} // namespace korvanta::ui
