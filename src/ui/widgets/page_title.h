#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;

namespace korvanta::ui {

class KorvantaNavIcon;

// A page heading: the page's navigation image (active, 58), the title (27, extra bold) above
// the subtitle (muted, 12), in a block at most 700 wide; an optional action stands at the other
// end of the line and moves under the block when the line is too narrow for both.
class PageTitle : public QWidget {
    Q_OBJECT

public:
    PageTitle(const QString& navKey, const QString& title, const QString& subtitle, QWidget* action = nullptr,
              QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QWidget* action() const { return m_action; }
    bool isActionWrapped() const { return m_wrapped; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place(bool wrapped);

    QWidget* m_block;
    QLabel* m_title;
    QLabel* m_subtitle;
    QWidget* m_action;
    QGridLayout* m_grid;
    bool m_wrapped = false;
};

} // namespace korvanta::ui
