/*
 * Edits the name, user name and password of an existing staff account. The constructor fills the
 * first two inputs from the given record, and the save action reads all three back and sends them
 * to the store under that record's id.
 */
#include "ui/pages/staff/edit_staff_dialog.h"

#include "core/record.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/text_field.h"

#include <QVBoxLayout>

namespace korvanta::ui {

// member must not be null: it is dereferenced here without a check. The dialog keeps the pointer
// because the save action needs the id later.
EditStaffDialog::EditStaffDialog(ShopAppState& state, RecordPtr member)
    : StandardDialog(state.window(), QStringLiteral("تعديل حساب الموظف"),
                     QStringLiteral("اترك رمز الدخول فارغًا للإبقاء على الرمز الحالي."), nullptr,
                     {QStringLiteral("حفظ"),
                      [this] {
                          // Runs at save time, when the members and inputs are set. The account is
                          // found by id, so changing the user name does not lose it.
                          return m_app.store().editStaff(text(*m_member, "id"), m_name->text().toStdString(),
                                                         m_username->text().toStdString(),
                                                         m_password->text().toStdString());
                      }}),
      m_app(state), m_member(std::move(member)) {
    setObjectName(QStringLiteral("editStaffDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_name = state.field(QStringLiteral("الاسم"), QString::fromLatin1(icons::kPersonOutline));
    m_name->setObjectName(QStringLiteral("editStaffNameInput"));
    m_name->setText(QString::fromStdString(text(*m_member, "name")));
    m_username = state.field(QStringLiteral("اسم المستخدم"), QString::fromLatin1(icons::kAlternateEmail));
    m_username->setObjectName(QStringLiteral("editStaffUsernameInput"));
    m_username->setText(QString::fromStdString(text(*m_member, "username")));
    // Left blank on purpose, unlike the two fields above: the empty text is passed on to editStaff
    // and stands for keeping the present password.
    m_password =
        state.field(QStringLiteral("رمز دخول جديد (اختياري)"), QString::fromLatin1(icons::kLock), 1, false, true);
    m_password->setObjectName(QStringLiteral("editStaffPasswordInput"));
    column->addWidget(m_name);
    column->addWidget(m_username);
    column->addWidget(m_password);
    setBody(body);
    m_name->setFocus();
}

} // namespace korvanta::ui
