#pragma once

#include <QColor>
#include <QWidget>

namespace korvanta::ui {

// A running clock's digits: large monospace figures, always left to right and centred, in one
// colour. Setting the same text again costs nothing, and a new text only repaints: the size never
// changes, so a clock ticking every second never makes its page lay itself out again.
class ClockFace : public QWidget {
    Q_OBJECT

public:
    explicit ClockFace(int pixelSize, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    const QColor& colour() const { return m_colour; }
    void setReading(const QString& text, const QColor& colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_colour;
};

} // namespace korvanta::ui
