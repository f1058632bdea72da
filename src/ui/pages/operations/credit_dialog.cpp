/*
 * Adds hours to one customer's balance. openFor is the way in: the constructor is private and
 * takes the first customer in the store, so the check for an empty list has to come before it. The
 * customer list and the hours field then feed the save action, which sends the chosen id and the
 * hours, turned into minutes, to the store. Text that is not a number is not stopped here; it
 * reaches the store as 0 minutes.
 */
#include "ui/pages/operations/credit_dialog.h"

#include "core/record.h"
#include "domain/front_desk/price_input.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/text_field.h"

#include <QVBoxLayout>

namespace korvanta::ui {

CreditDialog* CreditDialog::openFor(ShopAppState& state) {
    if (state.store().all(kinds::customer).empty()) {
        state.toast(QStringLiteral("أضف العميل أولًا من صفحة العملاء"));
        return nullptr;
    }
    auto* dialog = new CreditDialog(state);
    dialog->open();
    return dialog;
}

std::int64_t CreditDialog::typedMinutes(const QString& hours) {
    // Both steps can fail, and either failure ends as 0. "1.5" gives 1.5 × 60 = 90, and "0.125"
    // gives 7.5, which rounds to 8.
    const std::optional<double> number = readDecimal(hours.toStdString());
    // Beyond any balance the store takes: it refuses 0 as it refuses too many hours.
    return number ? roundedTimes(*number, 60).value_or(0) : 0;
}

CreditDialog::CreditDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("إضافة رصيد ساعات"),
                     QStringLiteral("الرصيد مرتبط بحساب العميل ويظهر على كل الأجهزة."), nullptr,
                     {QStringLiteral("حفظ"),
                      [this] {
                          // Must not run before the constructor is done: m_app, m_chosenCustomer
                          // and m_hours are set after the base class is built.
                          return m_app.store().addCustomerCredit(m_chosenCustomer.toStdString(),
                                                                 typedMinutes(m_hours->text()));
                      }}),
      m_app(state) {
    setObjectName(QStringLiteral("creditDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    SelectField::Options customers;
    for (const RecordPtr& customer : state.store().all(kinds::customer))
        customers.emplace_back(recordText(*customer, "id"),
                               recordText(*customer, "name") + QStringLiteral(" • ") + recordText(*customer, "phone"));
    // Stored before any choice is made, so saving with the list untouched still names a customer.
    m_chosenCustomer = customers.front().first.toString();
    m_customer = state.select(QStringLiteral("العميل"), m_chosenCustomer, customers,
                              [this](const QVariant& customer) { m_chosenCustomer = customer.toString(); });
    m_customer->setObjectName(QStringLiteral("creditCustomerInput"));
    m_hours = state.field(QStringLiteral("عدد الساعات"), {}, 1, true);
    m_hours->setObjectName(QStringLiteral("creditHoursInput"));
    m_hours->setText(QStringLiteral("1"));
    column->addWidget(m_customer);
    column->addWidget(m_hours);
    setBody(body);
    m_hours->setFocus();
}

} // namespace korvanta::ui
