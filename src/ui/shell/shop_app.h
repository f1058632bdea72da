#pragma once

#include "domain/shop_store.h"

#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace korvanta::ui {

class AccountActions;
class AppHeader;
class BottomBar;
class LoginScreen;
class NavigationDrawer;
class Page;
class ShopAppState;
class ShopServices;
class Sidebar;

// The one window of the program. While nobody is logged in it is the login screen alone;
// otherwise the working layout: wide (at least 1050) with the navigation column beside the header
// and the page, narrow with a drawer, a menu button and the bottom bar. It redraws on every store
// change (coalesced) and refreshes live texts on the one-second tick without rebuilding the page.
// Closing the window minimises it: the program keeps running with its timers and alerts.
class ShopApp : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWideWidth = 1050;

    ShopApp(ShopStore& store, AccountActions* accounts, ShopServices& services, QWidget* parent = nullptr);
    ~ShopApp() override;

    ShopAppState& state() const { return *m_state; }
    bool isWide() const { return m_wide; }
    bool isShowingLogin() const;
    Page* currentPage() const { return m_page; }
    LoginScreen* loginScreen() const { return m_login; }
    NavigationDrawer* drawer() const { return m_drawer; }

    // Draws the window for the present state now (redraws normally wait for the event loop).
    void redraw();

    // What a press on the navigation column, the header or the page does first (the alert
    // service silences a ringing alarm there).
    void setPressHook(std::function<void()> hook);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildUi(AccountActions* accounts);
    void applyWidth();
    void showContent();
    void tick();

    std::unique_ptr<ShopAppState> m_stateOwner;
    ShopAppState* m_state;
    QStackedLayout* m_stack;
    LoginScreen* m_login;
    QWidget* m_work;
    Sidebar* m_sidebar;
    AppHeader* m_header;
    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    BottomBar* m_bottomBar;
    NavigationDrawer* m_drawer;
    Page* m_page = nullptr;
    int m_pageKey = -2; // what m_page shows: a page number, or -1 for the search results
    bool m_wide = true;
    bool m_started = false;
    std::function<void()> m_pressHook;
};

} // namespace korvanta::ui
