/*
 * Draws one customer as a pressable panel that opens the customer's sessions, with a delete button
 * or a chevron at its end. The constructor builds the widgets blank and setCustomer() fills them,
 * so one row can be given a newer record later. Pressing the row and deleting both work from the
 * record and id stored by the last setCustomer().
 */
#include "ui/pages/customers/customer_row.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "ui/pages/customers/customer_detail_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

CustomerRow::CustomerRow(ShopAppState& state, QWidget* parent) : QAbstractButton(parent), m_app(state) {
    setObjectName(QStringLiteral("customerRow"));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new KorvantaNavIcon(QStringLiteral("customers"), true, 42, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = makeLabel({}, 15, QFont::ExtraBold, theme::Tone::Normal, this);
    m_name->setObjectName(QStringLiteral("customerRowName"));
    m_phone = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_phone->setObjectName(QStringLiteral("customerRowPhone"));
    texts->addWidget(m_name);
    texts->addWidget(m_phone);
    row->addLayout(texts, 1);
    m_delete = makeIconButton(QString::fromLatin1(icons::kDeleteOutline), QStringLiteral("حذف العميل"),
                              theme::colour(Role::Danger), 20, this);
    m_delete->setObjectName(QStringLiteral("deleteCustomerButton"));
    // The delete button is a child that takes its own mouse clicks, so pressing it does not also
    // open the sessions.
    connect(m_delete, &QToolButton::clicked, this, &CustomerRow::confirmDelete);
    row->addWidget(m_delete, 0, Qt::AlignVCenter);
    // The chevron points where the reading goes: to the left in a right-to-left window.
    m_chevron = new MaterialIcon(QString::fromLatin1(icons::kChevronLeft), 22, theme::colour(Role::Muted), this);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A row has no record until setCustomer() is called; a press before that does nothing.
        if (m_customer)
            (new CustomerDetailDialog(m_app, m_customer))->open();
    });
}

// The record must not be null. The text() helper is written with its namespace because
// QAbstractButton::text() would hide it here.
void CustomerRow::setCustomer(const RecordPtr& customer) {
    m_customer = customer;
    m_customerId = korvanta::text(*customer, "id");
    m_name->setText(QString::fromStdString(korvanta::text(*customer, "name")));
    m_phone->setText(QString::fromStdString(korvanta::text(*customer, "phone")));
    // Hiding an empty phone label also removes its line from the layout.
    m_phone->setVisible(!m_phone->text().isEmpty());
    // Exactly one of the two is shown, so the end of the row is neither empty nor doubled. The
    // permission is read on each call, so a change shows after the next one.
    const bool manages = m_app.store().can("customers");
    m_delete->setVisible(manages);
    m_chevron->setVisible(!manages);
}

// The height follows the layout, so a row without a phone asks for less.
QSize CustomerRow::sizeHint() const {
    return layout()->sizeHint();
}

void CustomerRow::confirmDelete() {
    auto* body =
        makeLabel(QStringLiteral("سيُحذف العميل من القائمة، وتظل جلساته السابقة محفوظة في سجل التشغيل والتقارير."),
                  theme::kBody, QFont::Normal, theme::Tone::Muted);
    body->setWordWrap(true);
    // The confirm action takes a copy of the id and a reference to the state instead of the row,
    // so it still works if the row is deleted while the question is open.
    const std::string id = m_customerId;
    ShopAppState& app = m_app;
    StandardDialog* dialog =
        m_app.modal(QStringLiteral("حذف العميل"), QString::fromStdString(korvanta::text(*m_customer, "name")), body,
                    QStringLiteral("تأكيد حذف العميل"), [&app, id] { return app.store().deleteCustomer(id); });
    dialog->setObjectName(QStringLiteral("deleteCustomerDialog"));
}

// The fill depends on whether the mouse is over the row at the time of painting.
void CustomerRow::paintEvent(QPaintEvent*) {
    paintPanel(*this, 16, theme::colour(underMouse() ? Role::Background : Role::Panel));
}

} // namespace korvanta::ui
