/*
 * Runs the main window as two stacked screens, login and working layout, and brings them in line
 * with the shared state. A state change leads to redraw(), which picks the screen, adapts to the
 * width, refreshes the surrounding parts and then replaces or refreshes the page. The ticker takes
 * a lighter path that touches only the header and the present page. Resizing does not rearrange
 * anything directly: crossing the width limit reports a change and lets the redraw do it. The
 * widgets hold references to the state, which sets the order of building and of tearing down.
 */
#include "ui/shell/shop_app.h"

#include "ui/pages/login/login_screen.h"
#include "ui/pages/page.h"
#include "ui/shell/app_header.h"
#include "ui/shell/bottom_bar.h"
#include "ui/shell/navigation_drawer.h"
#include "ui/shell/shop_app_state.h"
#include "ui/shell/sidebar.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace korvanta::ui {

// The widgets must exist before the signals are connected, because redraw() and tick() use them
// without null tests. The closing redraw() chooses between login and working layout for the first
// time.
ShopApp::ShopApp(ShopStore& store, AccountActions* accounts, ShopServices& services, QWidget* parent)
    : QWidget(parent), m_stateOwner(std::make_unique<ShopAppState>(store, services, this)),
      m_state(m_stateOwner.get()) {
    setObjectName(QStringLiteral("shopApp"));
    setWindowTitle(QStringLiteral("Korvanta | إدارة صالة اللعب"));
    setMinimumSize(360, 560);
    buildUi(accounts);
    connect(m_state, &ShopAppState::redrawRequested, this, &ShopApp::redraw);
    connect(m_state, &ShopAppState::ticked, this, &ShopApp::tick);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, m_state, &ShopAppState::lifecycleChanged);
    redraw();
}

// QWidget would delete its children itself, but only after the members of this class, and so the
// state, are gone. Hence the explicit deletion here, while m_stateOwner still holds the state.
ShopApp::~ShopApp() {
    qApp->removeEventFilter(this);
    m_state->stopTicker();
    // The screens refer to the state: let them go before it does.
    delete m_drawer;
    delete layout();
    // Direct children are enough, as each takes its own descendants with it.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void ShopApp::buildUi(AccountActions* accounts) {
    m_stack = new QStackedLayout(this);
    m_login = new LoginScreen(*m_state, accounts, this);
    m_stack->addWidget(m_login);

    m_work = new QWidget(this);
    m_work->setObjectName(QStringLiteral("workingLayout"));
    auto* row = new QHBoxLayout(m_work);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // In right-to-left the first widget of a row stands on the right: the start side.
    m_sidebar = new Sidebar(*m_state, false, m_work);
    row->addWidget(m_sidebar);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_header = new AppHeader(*m_state, m_work);
    column->addWidget(m_header);
    m_scroll = new QScrollArea(m_work);
    m_scroll->setObjectName(QStringLiteral("contentArea"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("content"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_scroll->setWidget(m_content);
    // Must follow setWidget(), which switches the automatic background on; left on, the content
    // would cover the background painted by the window.
    m_content->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    m_bottomBar = new BottomBar(*m_state, m_work);
    column->addWidget(m_bottomBar);
    row->addLayout(column, 1);
    m_stack->addWidget(m_work);

    m_drawer = new NavigationDrawer(*m_state, this);
    connect(m_sidebar, &Sidebar::entryChosen, m_state, &ShopAppState::navigate);
    connect(m_header, &AppHeader::menuRequested, m_drawer, &NavigationDrawer::open);
    connect(m_bottomBar, &BottomBar::moreRequested, m_drawer, &NavigationDrawer::open);

    m_wide = true;
    applyWidth();
}

bool ShopApp::isShowingLogin() const {
    return m_stack->currentWidget() == m_login;
}

// A width of exactly 1050 is wide, 1049 is narrow.
void ShopApp::applyWidth() {
    const bool wide = width() >= kWideWidth;
    m_wide = wide;
    m_sidebar->setVisible(wide);
    m_bottomBar->setVisible(!wide);
    m_header->setWide(wide);
    const int margin = wide ? 28 : 16;
    m_contentLayout->setContentsMargins(margin, margin, margin, margin);
    // Lifts the toasts above the bottom bar. The size hint is used because the bar may not have
    // been laid out yet, as on the first call from buildUi().
    m_state->setToastInset(wide ? 0 : m_bottomBar->sizeHint().height());
    if (wide)
        m_drawer->close();
}

void ShopApp::redraw() {
    if (!m_state->store().isLoggedIn()) {
        // Logged out: the login screen alone, at any width.
        m_drawer->close();
        m_stack->setCurrentWidget(m_login);
        m_login->refresh();
        return;
    }
    m_stack->setCurrentWidget(m_work);
    // Catches a width that changed while the login screen was showing, when this function returns
    // before reaching this test.
    if ((width() >= kWideWidth) != m_wide)
        applyWidth();
    m_sidebar->refresh();
    m_drawer->sidebar()->refresh();
    m_header->refresh();
    m_bottomBar->refresh();
    showContent();
}

// The page is rebuilt only when its key changes; otherwise the same widget is refreshed and keeps
// its scroll position. Going from devices (3) to the search results (-1) replaces it, while a
// store change on devices does not. The starting key -2 matches no content, so the first call
// builds a page.
void ShopApp::showContent() {
    const int key = m_state->contentKey();
    if (key != m_pageKey || !m_page) {
        // Typing in a page's own search field replaces the page with the results: the typing goes
        // on in the header, which holds the same text.
        const bool typingInPage = m_page && m_page->isAncestorOf(QApplication::focusWidget());
        // Whether the user was typing had to be found out above, before the old page goes.
        // deleteLater() is needed because this may run inside a signal sent by that very page.
        if (m_page) {
            m_contentLayout->removeWidget(m_page);
            m_page->deleteLater();
        }
        m_page = m_state->content();
        m_pageKey = key;
        m_contentLayout->addWidget(m_page);
        m_page->show();
        m_scroll->verticalScrollBar()->setValue(0);
        if (typingInPage && key == -1)
            m_header->continueSearch();
    }
    m_page->refresh();
}

void ShopApp::tick() {
    if (isShowingLogin())
        return;
    m_header->tick();
    // No page exists until the first redraw with somebody logged in.
    if (m_page)
        m_page->tick();
}

void ShopApp::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window is shown again whenever it comes back, but the ticker must be started only once.
    if (m_started)
        return;
    m_started = true;
    m_state->startTicker();
}

void ShopApp::closeEvent(QCloseEvent* event) {
    // Closing minimises: every change is stored already, and the alerts must keep running.
    event->ignore();
    showMinimized();
}

void ShopApp::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Acts only on crossing the limit: 1000 to 1100 reports a change, 1100 to 1300 does not.
    if ((width() >= kWideWidth) != m_wide)
        m_state->changed();
}

void ShopApp::setPressHook(std::function<void()> hook) {
    m_pressHook = std::move(hook);
    // Removed first in every case, so an empty hook leaves the application without this filter and
    // its cost on each event.
    qApp->removeEventFilter(this);
    if (m_pressHook)
        qApp->installEventFilter(this);
}

// Sees the events of the whole application, hence the type test before the cast: windows and other
// objects that are not widgets pass through here too. The press is not consumed and still reaches
// its target. A press that a child ignores travels on to its parent, so the hook may run more than
// once for one click and must tolerate that.
bool ShopApp::eventFilter(QObject* watched, QEvent* event) {
    // A press on the column, the header or the page; not on the bottom bar, the drawer or a dialog.
    if (event->type() == QEvent::MouseButtonPress && m_pressHook && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        for (QWidget* area :
             {static_cast<QWidget*>(m_sidebar), static_cast<QWidget*>(m_header), static_cast<QWidget*>(m_scroll)})
            if (area == widget || area->isAncestorOf(widget)) {
                m_pressHook();
                break;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void ShopApp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::colour(theme::Role::Background));
}

} // namespace korvanta::ui
