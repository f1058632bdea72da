#include "ui/pages/page.h"

#include "ui/shell/page_table.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/empty_panel.h"

#include <QLayoutItem>
#include <QVBoxLayout>

namespace korvanta::ui {

Page::Page(ShopAppState& state, int number, QWidget* parent)
    : QWidget(parent), m_state(state), m_number(number), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

bool Page::maySee() const {
    return ui::maySee(m_state.s(), pageEntry(m_number).access);
}

void Page::refresh() {
    clear();
    m_denied = !maySee();
    if (m_denied) {
        auto* denied = m_state.empty(QStringLiteral("هذه الشاشة تحتاج صلاحية"),
                                     QStringLiteral("اطلب من مالك المحل منحك الصلاحية المناسبة."),
                                     QString::fromLatin1(icons::kLockOutline));
        denied->setObjectName(QStringLiteral("deniedPanel"));
        m_layout->addWidget(denied);
    } else {
        build(m_layout);
    }
    m_layout->addStretch(1);
}

void Page::clear() {
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        else if (QLayout* child = item->layout())
            child->deleteLater();
        delete item;
    }
}

} // namespace korvanta::ui
