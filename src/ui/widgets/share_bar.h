#pragma once

#include <QColor>
#include <QWidget>

namespace korvanta::ui {

// A horizontal bar showing a share (0 to 1) of something: a rounded track in the line colour and,
// from the start side of the reading direction, a fill in the bar's colour. Any share above 0 shows
// at least a round dot, so a little use is never mistaken for none.
class ShareBar : public QWidget {
    Q_OBJECT

public:
    explicit ShareBar(const QColor& colour, int thickness = 10, QWidget* parent = nullptr);

    double share() const { return m_share; }
    const QColor& colour() const { return m_colour; }
    void setShare(double share);
    void setColour(const QColor& colour);
    // The painted fill, in the widget's own coordinates (empty for a share of 0).
    QRect fillRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    int m_thickness;
    double m_share = 0;
};

} // namespace korvanta::ui
