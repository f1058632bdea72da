#pragma once

#include <QAbstractButton>

namespace korvanta::ui {

// An on/off switch: a rounded track (the accent when on) with a knob that sits at the start side
// when off and at the end side when on, mirrored with the layout direction.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {44, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvanta::ui
