/*
 * The common frame of a page: it shows either the content a subclass builds or a panel saying that
 * permission is needed. refresh checks access each time, builds the body on the first call or when
 * the answer has changed, and then lets the subclass refill it. tick passes on live updates while
 * the content is shown.
 */
#include "ui/pages/page.h"

#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/empty_panel.h"

#include <QVBoxLayout>

namespace korvanta::ui {

Page::Page(ShopAppState& state, int number, QWidget* parent)
    : QWidget(parent), m_state(state), m_number(number), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

bool Page::maySee() const {
    // The ui:: is needed: inside the class the plain name would find this method and hide the free
    // function.
    return ui::maySee(m_state.store(), pageEntry(m_number).access);
}

void Page::refresh() {
    const bool denied = !maySee();
    // The first call has no body yet and builds one whatever m_denied holds.
    if (!m_body || denied != m_denied) {
        // The content of the other side of the access check goes as a whole.
        if (m_body) {
            m_body->hide();
            m_body->setParent(nullptr); // out of the page at once; deleted once its events are done
            m_body->deleteLater();
        }
        m_body = new QWidget(this);
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_denied = denied;
        if (m_denied) {
            auto* panel = m_state.empty(QStringLiteral("هذه الشاشة تحتاج صلاحية"),
                                        QStringLiteral("اطلب من مالك المحل منحك الصلاحية المناسبة."),
                                        QString::fromLatin1(icons::kLockOutline));
            panel->setObjectName(QStringLiteral("deniedPanel"));
            column->addWidget(panel);
        } else {
            build(column);
        }
        column->addStretch(1);
        m_layout->addWidget(m_body);
        m_body->show();
    }
    // Comes after build, so the widgets refill works on exist.
    if (!m_denied)
        refill();
}

void Page::tick() {
    if (m_body && !m_denied)
        refreshLive();
}

} // namespace korvanta::ui
