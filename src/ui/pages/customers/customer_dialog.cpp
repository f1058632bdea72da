/*
 * Collects a name, a phone and notes in three fields and hands them to the store when the user
 * saves. The fields are not checked here; the Completion from saveCustomer() goes back to the base
 * dialog.
 */
#include "ui/pages/customers/customer_dialog.h"

#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/text_field.h"

#include <QVBoxLayout>

namespace korvanta::ui {

// The save action is given to the base before m_app and the field pointers are set. It reads them
// only when it runs, so it must not be called during construction.
CustomerDialog::CustomerDialog(ShopAppState& state)
    : StandardDialog(state.window(), QStringLiteral("حفظ عميل"),
                     QStringLiteral("تسجيل العميل اختياري؛ بدء اللعب لا يحتاج إنشاء حساب."), nullptr,
                     {QStringLiteral("حفظ"),
                      [this] {
                          return m_app.store().saveCustomer(m_name->text().toStdString(), m_phone->text().toStdString(),
                                                            m_notes->text().toStdString());
                      }}),
      m_app(state) {
    setObjectName(QStringLiteral("customerDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_name = state.field(QStringLiteral("اسم العميل"), QString::fromLatin1(icons::kPersonOutline));
    m_name->setObjectName(QStringLiteral("customerNameInput"));
    m_phone = state.field(QStringLiteral("رقم الهاتف"), {}, 1, true);
    m_phone->setObjectName(QStringLiteral("customerPhoneInput"));
    m_notes = state.field(QStringLiteral("ملاحظات"), {}, 2);
    m_notes->setObjectName(QStringLiteral("customerNotesInput"));
    // The fields were made without a parent; adding them to the body's layout makes the body their
    // owner.
    column->addWidget(m_name);
    column->addWidget(m_phone);
    column->addWidget(m_notes);
    setBody(body);
    m_name->setFocus();
}

} // namespace korvanta::ui
