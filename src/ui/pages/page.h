#pragma once

#include <QWidget>

class QVBoxLayout;

namespace korvanta::ui {

class ShopAppState;

// One page of the working layout. refresh() runs whenever the store or the shell state changes:
// the page first checks whether the current user may see it and shows the denied panel if not,
// and otherwise builds its content from the store. tick() runs every second and only updates
// live texts, so focus, scroll position and typed text survive it.
class Page : public QWidget {
    Q_OBJECT

public:
    Page(ShopAppState& state, int number, QWidget* parent = nullptr);

    int number() const { return m_number; }
    void refresh();
    virtual void tick() {}
    bool isDenied() const { return m_denied; }

protected:
    // Whether the current user may see this page (the page table's rule by default).
    virtual bool maySee() const;
    // Builds the page's content into an empty layout.
    virtual void build(QVBoxLayout* layout) = 0;
    ShopAppState& state() const { return m_state; }

private:
    void clear();

    ShopAppState& m_state;
    int m_number;
    QVBoxLayout* m_layout;
    bool m_denied = false;
};

} // namespace korvanta::ui
