/*
 * The report day and the query live in the app state, not in this page. Typing sends the text
 * there, and refill copies both back into the day picker and the search field before it lists the
 * sessions closed on that day. build must run first, since refill uses its widgets unchecked.
 */
#include "ui/pages/history/history_page.h"

#include "domain/reports/history_lists.h"
#include "domain/shop_store.h"
#include "ui/pages/history/history_entry.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/day_picker.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/record_rows.h"
#include "ui/widgets/store_time.h"

#include <QAction>
#include <QLineEdit>
#include <QVBoxLayout>

namespace korvanta::ui {

HistoryPage::HistoryPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kHistory, parent) {
    setObjectName(QStringLiteral("page_history"));
}

void HistoryPage::build(QVBoxLayout* layout) {
    layout->addWidget(state().title(QStringLiteral("كل جلسة لها حكاية"),
                                    QStringLiteral("أوقات التشغيل والحسابات والموظفون في سجل واحد.")));
    // The pointer is kept because refill has to put the state's day into the picker.
    m_dayPicker = state().dayPicker();
    layout->addWidget(m_dayPicker, 0, Qt::AlignLeading);
    layout->addSpacing(12);

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("historySearchField"));
    m_search->setPlaceholderText(QStringLiteral("ابحث بالعميل، الهاتف، الجهاز أو الموظف"));
    m_search->setFont(theme::font(theme::kBody));
    m_search->addAction(materialIconImage(QString::fromLatin1(icons::kSearch), 20, theme::colour(theme::Role::Muted)),
                        QLineEdit::LeadingPosition);
    // The same query as the header's field, exactly as typed.
    connect(m_search, &QLineEdit::textEdited, &state(), &ShopAppState::setQuery);
    layout->addWidget(m_search);
    layout->addSpacing(16);

    m_empty = state().empty(QStringLiteral("لا توجد جلسات منتهية"),
                            QStringLiteral("ستظهر هنا الجلسات بعد إنهائها في التاريخ المحدد."),
                            QString::fromLatin1(icons::kHistory));
    m_empty->setObjectName(QStringLiteral("noHistoryPanel"));
    layout->addWidget(m_empty);
    m_list = new QVBoxLayout;
    m_list->setSpacing(12);
    layout->addLayout(m_list);
}

void HistoryPage::refill() {
    ShopStore& store = state().store();
    const QDate day = state().reportDay();
    // Set at each refill, so that a day changed elsewhere shows here too.
    m_dayPicker->setDay(day);
    // Writing only on a difference matters while the user types: setText would move the cursor to
    // the end. It does not emit textEdited, so a query copied in from the state is not sent back
    // to it.
    if (m_search->text() != state().query())
        m_search->setText(state().query());

    const std::vector<RecordPtr> sessions = sessionsClosedOn(store, toLocalDate(day));
    // The panel follows the same list that fills the entries, so it cannot show beside them.
    m_empty->setVisible(sessions.empty());
    // Asked once and captured by value, so the entries of one refill agree on whether correcting
    // is allowed.
    const bool mayCorrect = store.can("history");
    refillRows(
        *m_list, m_entries, sessions, &HistoryEntry::sessionId, [this] { return new HistoryEntry(state(), this); },
        [mayCorrect](HistoryEntry& entry, const RecordPtr& session) { entry.setSession(session, mayCorrect); });
}

} // namespace korvanta::ui
