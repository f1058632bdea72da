/*
 * Shows the newest activity records up to a limit and lets the user raise that limit. build()
 * makes the empty list and the button once, and refill() needs both of them. The button changes
 * only the limit kept in the shell and touches no row, so the longer list comes with the next
 * refill().
 */
#include "ui/pages/activity/activity_page.h"

#include "domain/reports/history_lists.h"
#include "domain/shop_store.h"
#include "ui/pages/activity/activity_row.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/record_rows.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {

ActivityPage::ActivityPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kActivity, parent) {
    setObjectName(QStringLiteral("page_activity"));
}

void ActivityPage::build(QVBoxLayout* layout) {
    layout->addWidget(
        state().title(QStringLiteral("سجل النشاط"), QStringLiteral("من فعل ماذا، ومتى. سجل العمليات داخل المحل.")));
    layout->addSpacing(8);
    m_list = new QVBoxLayout;
    m_list->setSpacing(8);
    layout->addLayout(m_list);
    layout->addSpacing(14);
    m_more = makeButton({}, ButtonKind::Outlined, QString::fromLatin1(icons::kExpandMore));
    m_more->setObjectName(QStringLiteral("moreActivityButton"));
    connect(m_more, &QPushButton::clicked, this, [this] { state().setActivityLimit(state().activityLimit() + kStep); });
    layout->addWidget(m_more, 0, Qt::AlignHCenter);
}

void ActivityPage::refill() {
    std::vector<RecordPtr> records = activityNewestFirst(state().store());
    // A negative limit becomes 0 before the cast, which would otherwise make it a huge unsigned
    // number. With 250 records and a limit of 100, 100 are shown and 150 hidden; with 40 records
    // none are hidden and the button disappears.
    const std::size_t shown = std::min(records.size(), std::size_t(std::max(0, state().activityLimit())));
    const std::size_t hidden = records.size() - shown;
    records.resize(shown);
    refillRows(
        *m_list, m_rows, records, &ActivityRow::activityId, [this] { return new ActivityRow(this); },
        [](ActivityRow& row, const RecordPtr& activity) { row.setActivity(activity); });
    m_more->setVisible(hidden > 0);
    m_more->setText(QStringLiteral("عرض المزيد • ") + QString::number(hidden) + QStringLiteral(" عملية"));
}

} // namespace korvanta::ui
