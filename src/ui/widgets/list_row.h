#pragma once

#include <QAbstractButton>

class QLabel;

namespace korvanta::ui {

// A compact list row: a leading icon, a title and a muted line under it. Clickable when a
// handler is connected to clicked(); it then shows a hover background.
class ListRow : public QAbstractButton {
    Q_OBJECT

public:
    ListRow(QWidget* leading, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    bool m_hovered = false;
};

} // namespace korvanta::ui
