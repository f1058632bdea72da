#pragma once

#include <QWidget>

class QVBoxLayout;

namespace korvanta::ui {

class ShopAppState;

// One page of the working layout. A page is built once and then kept up to date in place, so
// that focus, scroll position, an open menu and typed text survive every change:
// - refresh() runs whenever the store or the shell state changes. The page first checks whether
//   the current user may see it; the content is built (or the denied panel shown) only when that
//   answer changes, and otherwise refill() brings the content up to date from the store.
// - tick() runs every second and only updates live texts (clocks, running bills, states).
class Page : public QWidget {
    Q_OBJECT

public:
    Page(ShopAppState& state, int number, QWidget* parent = nullptr);

    int number() const { return m_number; }
    void refresh();
    void tick();
    bool isDenied() const { return m_denied; }

protected:
    // Whether the current user may see this page (the page registry's rule by default).
    virtual bool maySee() const;
    // Builds the page's widgets into an empty layout, once (again only after the denied panel).
    virtual void build(QVBoxLayout* layout) = 0;
    // Brings the built content up to date with the store and the shell state.
    virtual void refill() {}
    // Updates what changes with the clock alone.
    virtual void refreshLive() {}
    ShopAppState& state() const { return m_state; }

private:
    ShopAppState& m_state;
    int m_number;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr; // the built content or the denied panel
    bool m_denied = false;
};

} // namespace korvanta::ui
