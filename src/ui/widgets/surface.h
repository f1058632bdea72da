#pragma once

#include <QColor>
#include <QFrame>

class QVBoxLayout;

namespace korvanta::ui {

// A panel: a rectangle with corner radius 18 and a 1-pixel border in the line colour, filled
// with the panel colour unless told otherwise. Its content goes into contentLayout(), which
// keeps the inner spacing on every side.
class Surface : public QFrame {
    Q_OBJECT

public:
    explicit Surface(int padding = 16, QWidget* parent = nullptr);
    Surface(int padding, const QColor& fill, QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return m_layout; }
    const QColor& fill() const { return m_fill; }
    void setFill(const QColor& fill);

    static constexpr int kRadius = 18;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QColor m_fill;
};

// Paints `widget` as a panel: a rounded rectangle filled with `fill` under a 1-pixel border in the
// line colour. For rows that lay themselves out yet look like a Surface.
void paintPanel(QWidget& widget, qreal radius, const QColor& fill);

} // namespace korvanta::ui
