/*
 * Lists the customers the store returns and opens the dialog that adds one. build() creates the
 * heading, the empty panel and an empty list layout once; refill() sets the permission and matches
 * the rows to the records. Pressing and deleting are handled inside the rows, so this page only
 * supplies them with records.
 */
#include "ui/pages/customers/customers_page.h"

#include "core/record.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "ui/pages/customers/customer_dialog.h"
#include "ui/pages/customers/customer_row.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/record_rows.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {

CustomersPage::CustomersPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kCustomers, parent) {
    setObjectName(QStringLiteral("page_customers"));
}

void CustomersPage::build(QVBoxLayout* layout) {
    m_add = makeButton(QStringLiteral("إضافة عميل"), ButtonKind::Filled, QString::fromLatin1(icons::kPersonAdd));
    m_add->setObjectName(QStringLiteral("addCustomerButton"));
    connect(m_add, &QPushButton::clicked, this, [this] { (new CustomerDialog(state()))->open(); });
    layout->addWidget(state().title(QStringLiteral("وجوه مألوفة، تجربة أفضل"),
                                    QStringLiteral("احفظ عملاءك وتابع زياراتهم السابقة."), m_add));
    m_empty =
        state().empty(QStringLiteral("تعرف على لاعبيك"), QStringLiteral("سجّل عملاءك المعتادين. التسجيل اختياري دائمًا."),
                      QString::fromLatin1(icons::kPeopleOutline));
    m_empty->setObjectName(QStringLiteral("noCustomersPanel"));
    layout->addWidget(m_empty);
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    layout->addLayout(m_list);
}

// Runs after build(), whose widgets it uses without a null check. The records are taken in store
// order, with no sorting or filtering here.
void CustomersPage::refill() {
    ShopStore& store = state().store();
    // Without the permission the button stays in the heading but cannot be pressed.
    m_add->setEnabled(store.can("customers"));
    const std::vector<RecordPtr> customers = store.all(kinds::customer);
    m_empty->setVisible(customers.empty());

    // Rows are identified by customer id. New ones are made by the first function, and the second
    // writes the current record into a row, so a changed name or phone reaches its labels.
    refillRows(
        *m_list, m_rows, customers, &CustomerRow::customerId, [this] { return new CustomerRow(state(), this); },
        [](CustomerRow& row, const RecordPtr& customer) { row.setCustomer(customer); });
}

} // namespace korvanta::ui
