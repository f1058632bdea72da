/*
 * Lays out the staff page's heading and an empty list in build, then fills that list from the
 * store in refill. build has to run first, because refill dereferences m_list. After that the rows
 * act for themselves: each opens the dialogs for its own account and switches that account on or
 * off.
 */
#include "ui/pages/staff/staff_page.h"

#include "core/record.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "ui/pages/staff/staff_dialog.h"
#include "ui/pages/staff/staff_row.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/record_rows.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {

StaffPage::StaffPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kStaff, parent) {
    setObjectName(QStringLiteral("page_staff"));
}

void StaffPage::build(QVBoxLayout* layout) {
    m_add = makeButton(QStringLiteral("إضافة موظف"), ButtonKind::Filled, QString::fromLatin1(icons::kPersonAdd));
    m_add->setObjectName(QStringLiteral("addStaffButton"));
    connect(m_add, &QPushButton::clicked, this, [this] { (new StaffDialog(state()))->open(); });
    layout->addWidget(state().title(QStringLiteral("فريق واحد، صلاحيات واضحة"),
                                    QStringLiteral("امنح كل موظف الأدوات التي يحتاجها."), m_add));
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    layout->addLayout(m_list);
}

void StaffPage::refill() {
    // A new StaffRow has an empty staffId, the key passed here, until the last lambda calls
    // setStaff on it.
    refillRows(
        *m_list, m_rows, state().store().all(kinds::staff), &StaffRow::staffId,
        [this] { return new StaffRow(state(), this); },
        [](StaffRow& row, const RecordPtr& staff) { row.setStaff(staff); });
}

} // namespace korvanta::ui
