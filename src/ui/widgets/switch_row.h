#pragma once

#include <QWidget>

class QLabel;

namespace korvanta::ui {

class ToggleSwitch;

// A labelled switch: the title (and a muted hint under it, when given) at the start, the switch at
// the end. Pressing anywhere on the row turns the switch.
class SwitchRow : public QWidget {
    Q_OBJECT

public:
    SwitchRow(const QString& title, const QString& hint = {}, QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on); // without signalling
    ToggleSwitch* toggle() const { return m_switch; }
    QLabel* titleLabel() const { return m_title; }

signals:
    void toggled(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    ToggleSwitch* m_switch;
};

} // namespace korvanta::ui
