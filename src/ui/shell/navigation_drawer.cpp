/*
 * Lays a dimmed sheet over the whole window and slides the sidebar in and out on top of it. open
 * and close set m_open first and then start the same animation, whose end handler reads that flag.
 * Choosing an entry or pressing outside the sidebar leads to close.
 */
#include "ui/shell/navigation_drawer.h"

#include "ui/shell/shop_app_state.h"
#include "ui/shell/sidebar.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyle>

namespace korvanta::ui {

NavigationDrawer::NavigationDrawer(ShopAppState& state, QWidget* window)
    : QWidget(window), m_sidebar(new Sidebar(state, true, this)),
      m_slide(new QPropertyAnimation(m_sidebar, "geometry", this)) {
    setObjectName(QStringLiteral("navigationDrawer"));
    m_slide->setDuration(220);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_sidebar, &Sidebar::entryChosen, this, [this, &state](int page) {
        close();
        state.navigate(page);
    });
    connect(m_slide, &QPropertyAnimation::finished, this, [this] {
        // The end of either slide arrives here; only after a closing one may the drawer be hidden.
        if (!m_open)
            hide();
    });
    // No layout sizes the drawer, so it watches the window's resize events to keep covering it.
    window->installEventFilter(this);
    hide();
}

QRect NavigationDrawer::panelGeometry(bool shown) const {
    // Leaves at least 56 pixels of the dimmed part to press: a drawer 320 wide gets a 264 panel,
    // one 400 wide the full 280.
    const int width = qMin(kWidth, this->width() - 56);
    // Worked out for left to right, where the start side is the left, then mirrored.
    const QRect logical(shown ? 0 : -width, 0, width, height());
    return QStyle::visualRect(layoutDirection(), rect(), logical);
}

void NavigationDrawer::open() {
    if (m_open)
        return;
    m_open = true;
    setGeometry(parentWidget()->rect());
    m_sidebar->refresh();
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(panelGeometry(false));
    m_slide->setEndValue(panelGeometry(true));
    m_slide->start();
}

// Hides QWidget's close of the same name: this one slides the panel out and leaves the hiding to
// the animation's end.
void NavigationDrawer::close() {
    if (!m_open)
        return;
    m_open = false;
    m_slide->stop();
    // Starts from where the panel is now, so closing halfway through opening does not make it
    // jump.
    m_slide->setStartValue(m_sidebar->geometry());
    m_slide->setEndValue(panelGeometry(false));
    m_slide->start();
}

bool NavigationDrawer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_sidebar->setGeometry(panelGeometry(m_open));
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationDrawer::mousePressEvent(QMouseEvent* event) {
    if (!m_sidebar->geometry().contains(event->position().toPoint()))
        close();
}

void NavigationDrawer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::colour(theme::Role::Scrim, 0.5));
}

} // namespace korvanta::ui
