#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPointer>

namespace korvanta::ui {

// The frame of every dialog of ours: a rounded panel (radius 24, line border) over the window,
// which is dimmed while the dialog is open. The dialog centres itself on its window, keeps 16
// from the window's sides and 24 from its top and bottom, and cannot be dismissed by a click
// outside it. It is window-modal and opened with open(), so nothing waits in a nested loop.
class ThemedDialog : public QDialog {
    Q_OBJECT

public:
    ThemedDialog(QWidget* window, const QColor& fill, int maxWidth);
    ~ThemedDialog() override;

    int maxWidth() const { return m_maxWidth; }
    static constexpr int kRadius = 24;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Size and place the dialog on its window (again when the window changes size).
    void place();

private:
    QColor m_fill;
    int m_maxWidth;
    QPointer<QWidget> m_scrim;
    QList<QPointer<QWidget>> m_dialogScrims; // over the dialogs this one was opened over
};

} // namespace korvanta::ui
