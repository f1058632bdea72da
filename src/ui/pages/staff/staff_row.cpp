/*
 * Shows one staff account as a panel whose widgets are made once in the constructor and filled by
 * setStaff, which may be called again with another record. The buttons work from m_staffId, so
 * they have an account to act on only after setStaff has run. Editing and permissions open a
 * dialog on the account's record, while enabling and disabling goes through the app state to the
 * store.
 */
#include "ui/pages/staff/staff_row.h"

#include "core/record.h"
#include "domain/front_desk/permissions.h"
#include "domain/shop_store.h"
#include "ui/pages/staff/edit_staff_dialog.h"
#include "ui/pages/staff/staff_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/korvanta_nav_icon.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

StaffRow::StaffRow(ShopAppState& state, QWidget* parent) : QFrame(parent), m_app(state) {
    setObjectName(QStringLiteral("staffRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new KorvantaNavIcon(QStringLiteral("staff"), true, 42, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = makeLabel({}, 15, QFont::ExtraBold, theme::Tone::Normal, this);
    m_name->setObjectName(QStringLiteral("staffRowName"));
    m_details = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_details->setObjectName(QStringLiteral("staffRowDetails"));
    texts->addWidget(m_name);
    texts->addWidget(m_details);
    // The stretch of 1 gives the texts the spare width, which keeps the badge and buttons together
    // at the end of the row.
    row->addLayout(texts, 1);
    m_state = new Badge({}, theme::colour(Role::Accent), this);
    m_state->setObjectName(QStringLiteral("staffRowState"));
    row->addWidget(m_state, 0, Qt::AlignVCenter);

    m_edit = makeIconButton(QString::fromLatin1(icons::kEdit), QStringLiteral("تعديل الحساب ورمز الدخول"),
                            theme::colour(Role::Text), 20, this);
    m_edit->setObjectName(QStringLiteral("editStaffButton"));
    connect(m_edit, &QToolButton::clicked, this, [this] {
        // The record is looked up at the click instead of taken from m_staff, so the dialog starts
        // from what the store holds now. If the id is no longer found, the click does nothing.
        if (const RecordPtr staff = m_app.store().find(m_staffId))
            (new EditStaffDialog(m_app, staff))->open();
    });
    m_permissions = makeIconButton(QString::fromLatin1(icons::kAdminPanelSettingsOutlined), QStringLiteral("الصلاحيات"),
                                   theme::colour(Role::Info), 20, this);
    m_permissions->setObjectName(QStringLiteral("staffPermissionsButton"));
    connect(m_permissions, &QToolButton::clicked, this, [this] {
        if (const RecordPtr staff = m_app.store().find(m_staffId))
            (new StaffDialog(m_app, staff))->open();
    });
    m_toggle = makeIconButton(QString::fromLatin1(icons::kToggleOn), QStringLiteral("تفعيل / تعطيل"),
                              theme::colour(Role::Muted), 20, this);
    m_toggle->setObjectName(QStringLiteral("toggleStaffButton"));
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        // The action captures the app state and a copy of the id, not the row, so it does not need
        // the row to exist when it runs.
        ShopAppState& app = m_app;
        const std::string id = m_staffId;
        app.act([&app, id] { return app.store().toggleStaff(id); });
    });
    for (QToolButton* button : {m_edit, m_permissions, m_toggle})
        row->addWidget(button, 0, Qt::AlignVCenter);
}

// The record is dereferenced unchecked, so it must not be null.
void StaffRow::setStaff(const RecordPtr& staff) {
    m_staff = staff;
    m_staffId = text(*staff, "id");
    m_name->setText(QString::fromStdString(text(*staff, "name")));
    m_details->setText(isolated(QString::fromStdString(text(*staff, "username"))) + QStringLiteral(" • ") +
                       isolated(QString::fromStdString(text(*staff, "role"))));
    const bool disabled = flag(*staff, "disabled");
    m_state->setText(disabled ? QStringLiteral("معطل") : QStringLiteral("نشط"));
    m_state->setColour(theme::colour(disabled ? Role::Danger : Role::Accent));
    const bool owner = isOwner(*staff);
    // Set on every call, not just for the owner, so a row that showed the owner gets both buttons
    // back when it is given another account.
    m_permissions->setVisible(!owner);
    m_toggle->setVisible(!owner);
}

void StaffRow::paintEvent(QPaintEvent*) {
    paintPanel(*this, 16, theme::colour(Role::Panel));
}

} // namespace korvanta::ui
