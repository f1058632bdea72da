/*
 * The button, the empty panel and the list layout are created once in build; refill then filters
 * the store's sessions and brings the rows in line with the result. refreshLive ticks the rows
 * that the last refill left in m_rows and does not look for new or closed groups. build has to run
 * before refill, which uses its widgets unchecked.
 */
#include "ui/pages/groups/groups_page.h"

#include "core/record.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "ui/sessions/session_row.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/record_rows.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {

GroupsPage::GroupsPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kGroups, parent) {
    setObjectName(QStringLiteral("page_groups"));
}

void GroupsPage::build(QVBoxLayout* layout) {
    m_add = makeButton(QStringLiteral("إنشاء مجموعة"), ButtonKind::Filled, QString::fromLatin1(icons::kGroupAdd));
    m_add->setObjectName(QStringLiteral("newGroupButton"));
    connect(m_add, &QPushButton::clicked, this, [this] { (new StartSessionDialog(state(), {.group = true}))->open(); });
    layout->addWidget(state().title(QStringLiteral("اللعب أحلى مع المجموعة"),
                                    QStringLiteral("أجهزة متعددة، حساب واحد، وتحكم مستقل في كل جهاز."), m_add));
    m_empty =
        state().empty(QStringLiteral("لا توجد مجموعات نشطة"), QStringLiteral("أنشئ مجموعة واختر أجهزتها لبدء اللعب."),
                      QString::fromLatin1(icons::kGroups2Outlined));
    m_empty->setObjectName(QStringLiteral("noGroupsPanel"));
    layout->addWidget(m_empty);
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    layout->addLayout(m_list);
}

void GroupsPage::refill() {
    ShopStore& store = state().store();
    // The permission is asked at each refill; without it the button stays visible but cannot be
    // pressed.
    m_add->setEnabled(store.can("start"));
    std::vector<RecordPtr> groups;
    // Both tests must pass: a closed group and an open session of a single player are left out
    // alike. Pushing in loop order keeps the store's order.
    for (const RecordPtr& session : store.all(kinds::session))
        if (!has(*session, "closed") && flag(*session, "isGroup"))
            groups.push_back(session);
    m_empty->setVisible(groups.empty());
    // The session id ties a row to its record, so the list needs no other key.
    refillRows(
        *m_list, m_rows, groups, &SessionRow::sessionId, [this] { return new SessionRow(state(), this); },
        [](SessionRow& row, const RecordPtr& session) { row.setSession(session); });
}

void GroupsPage::refreshLive() {
    for (SessionRow* row : m_rows)
        row->tick();
}

} // namespace korvanta::ui
