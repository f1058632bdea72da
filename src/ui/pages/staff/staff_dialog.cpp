/*
 * Serves two tasks with one form, chosen by whether a member is given: without one it creates an
 * account, with one it changes that account's permissions and shows no identity fields.
 * m_permissions is the working list that save sends. It is loaded before the tick rows are built
 * from the permission table, and the rows then change it through tick.
 */
#include "ui/pages/staff/staff_dialog.h"

#include "core/record.h"
#include "domain/front_desk/permissions.h"
#include "domain/shop_store.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/select_field.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/tick_row.h"

#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {
namespace {

// Entries that are not strings are skipped, and a value that is not an array gives an empty list,
// so malformed stored data does not throw.
std::vector<std::string> keysOf(const Json& list) {
    std::vector<std::string> keys;
    if (list.is_array())
        for (const Json& key : list)
            if (key.is_string())
                keys.push_back(key.get<std::string>());
    return keys;
}

} // namespace

StaffDialog::StaffDialog(ShopAppState& state, RecordPtr member)
    : StandardDialog(state.window(),
                     member ? QStringLiteral("تعديل صلاحيات ") + QString::fromStdString(text(*member, "name"))
                            : QStringLiteral("إضافة موظف"),
                     QStringLiteral("كل عملية تشغيل تُسجل باسم الموظف الذي قام بها."), nullptr,
                     {QStringLiteral("حفظ"), [this] { return save(); }}),
      m_app(state), m_member(std::move(member)) {
    setObjectName(QStringLiteral("staffDialog"));
    // A new account starts from the default permissions; a member without stored permissions
    // starts with none ticked. A stored key that has no row in the permission table stays in this
    // list and is sent back unchanged on save.
    m_permissions = keysOf(m_member ? m_member->value("permissions", Json::array()) : defaultStaffPermissions());

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // These inputs exist for a new account alone, so code that uses them has to check the mode
    // first, as save does.
    if (!m_member) {
        m_name = state.field(QStringLiteral("اسم الموظف"), QString::fromLatin1(icons::kPersonOutline));
        m_name->setObjectName(QStringLiteral("staffNameInput"));
        m_username = state.field(QStringLiteral("اسم المستخدم"), QString::fromLatin1(icons::kAlternateEmail));
        m_username->setObjectName(QStringLiteral("staffUsernameInput"));
        m_password = state.field(QStringLiteral("رمز الدخول (6 خانات على الأقل)"), QString::fromLatin1(icons::kLock), 1,
                                 false, true);
        m_password->setObjectName(QStringLiteral("staffPasswordInput"));
        m_role = state.select(QStringLiteral("نوع الحساب"), m_chosenRole,
                              {{QStringLiteral("Employee"), QStringLiteral("موظف تشغيل")},
                               {QStringLiteral("Manager"), QStringLiteral("مدير المحل")}},
                              [this](const QVariant& role) { m_chosenRole = role.toString(); });
        m_role->setObjectName(QStringLiteral("staffRoleInput"));
        for (QWidget* input : std::initializer_list<QWidget*>{m_name, m_username, m_password, m_role})
            column->addWidget(input);
        column->addSpacing(6);
    }
    for (const Permission& permission : permissionTable()) {
        // An owned copy of the key, since the toggle handler captures it and runs long after this
        // loop.
        const std::string key(permission.key);
        auto* row = new TickRow(
            QString::fromUtf8(permission.description.data(), qsizetype(permission.description.size())), {}, body);
        row->setObjectName(QStringLiteral("permissionTick_") + QString::fromStdString(key));
        // The starting state is set before the signal is connected, so filling the form does not
        // pass through tick.
        row->setTicked(std::find(m_permissions.begin(), m_permissions.end(), key) != m_permissions.end());
        connect(row, &TickRow::toggled, this, [this, key](bool ticked) { tick(key, ticked); });
        column->addWidget(row);
        m_ticks.emplace_back(key, row);
    }
    setBody(body);
    if (m_name)
        m_name->setFocus();
    else if (!m_ticks.empty())
        m_ticks.front().second->setFocus();
}

// Returns null for a key without a row, which tick checks for.
TickRow* StaffDialog::permissionTick(const std::string& key) const {
    for (const auto& [tickKey, row] : m_ticks)
        if (tickKey == key)
            return row;
    return nullptr;
}

void StaffDialog::tick(const std::string& key, bool ticked) {
    // Erasing before adding keeps a key from appearing twice, however often it is ticked. With
    // "a", "b" stored, ticking "a" gives "b", "a". The argument must not refer to an element of
    // m_permissions, because erasing shifts the elements; the handler passes its own copy.
    std::erase(m_permissions, key);
    if (ticked)
        m_permissions.push_back(key);
    if (TickRow* row = permissionTick(key))
        row->setTicked(ticked);
}

Completion StaffDialog::save() {
    // The early return also protects the lines below, whose input widgets are not created when a
    // member is given.
    if (m_member)
        return m_app.store().updateStaffPermissions(text(*m_member, "id"), m_permissions);
    return m_app.store().saveStaff(m_name->text().toStdString(), m_username->text().toStdString(),
                                   m_password->text().toStdString(), m_chosenRole.toStdString(), m_permissions);
}

} // namespace korvanta::ui
