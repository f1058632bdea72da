#pragma once

#include <QFrame>

class QLabel;

namespace korvanta::ui {

// The floating message bar: shown at the bottom of a window, above anything placed there, and
// gone by itself after a few seconds. A new message replaces the one on screen.
class Toast : public QFrame {
    Q_OBJECT

public:
    static constexpr int kShownMs = 4000;

    // Shows text at the bottom of window; bottomInset keeps it above a bottom bar.
    static Toast* show(QWidget* window, const QString& text, int bottomInset = 0);

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Toast(QWidget* window, const QString& text, int bottomInset);
    void place();

    QLabel* m_label;
    int m_bottomInset;
};

} // namespace korvanta::ui
