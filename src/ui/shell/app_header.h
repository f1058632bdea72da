#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

namespace korvanta::ui {

class ElidedLabel;
class ShopAppState;

// The header above the page: the page's name, the search (a field in the wide layout, a button
// that opens the quick search in the narrow one), today's date and the alerts bell, lit in the
// warning colour while a device is near or past its end.
class AppHeader : public QFrame {
    Q_OBJECT

public:
    explicit AppHeader(ShopAppState& state, QWidget* parent = nullptr);

    void setWide(bool wide);
    bool isWide() const { return m_wide; }
    void refresh();
    // Live texts only: the date and the bell.
    void tick();
    bool isBellLit() const { return m_bellLit; }
    QLineEdit* searchField() const { return m_search; }
    // Where the typing of a search goes on: the field in the wide layout, the quick search
    // (holding the text typed so far) in the narrow one.
    void continueSearch();

signals:
    void menuRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setBellLit(bool lit);

    ShopAppState& m_state;
    bool m_wide = true;
    bool m_bellLit = false;
    QToolButton* m_menu;
    ElidedLabel* m_pageLabel;
    QWidget* m_gap;
    QLineEdit* m_search;
    QToolButton* m_quickSearch;
    QLabel* m_date;
    QWidget* m_dateGap;
    QToolButton* m_bell;
};

} // namespace korvanta::ui
