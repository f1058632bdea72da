#pragma once

#include <QAbstractButton>

class QLabel;

namespace korvanta::ui {

class MaterialIcon;

// A row that is ticked or not: a tick box at the start, a title with a muted line under it, and a
// check mark at the end while ticked. Pressing the row (or Space while it has focus) flips it. With
// the radio mark it is one choice among several (the owner keeps only one ticked).
class TickRow : public QAbstractButton {
    Q_OBJECT

public:
    enum class Mark { Box, Radio };

    TickRow(const QString& title, const QString& subtitle, QWidget* parent = nullptr, Mark mark = Mark::Box);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    void setSubtitle(const QString& subtitle);
    void setTicked(bool ticked); // without signalling
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;

private:
    void showTick();

    QWidget* m_box;
    QLabel* m_title;
    QLabel* m_subtitle;
    MaterialIcon* m_check;
};

} // namespace korvanta::ui
