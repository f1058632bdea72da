/*
 * Shows what matches the current search: devices on a board, then sessions, bookings and customers
 * as rows, or a panel saying that nothing was found. refill() fetches the hits anew and passes the
 * devices to the lasting board, but deletes and recreates the rows. refreshLive() runs no search;
 * it moves the board and the session rows on with the clock.
 */
#include "ui/pages/search/search_results_page.h"

#include "core/record.h"
#include "ui/pages/bookings/booking_row.h"
#include "ui/pages/customers/customer_row.h"
#include "ui/pages/dashboard/device_board.h"
#include "ui/sessions/session_row.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/record_text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

} // namespace

// The results have no page id of their own: they take the one that is current when they are
// created.
SearchResultsPage::SearchResultsPage(ShopAppState& state, QWidget* parent) : Page(state, state.page(), parent) {
    setObjectName(QStringLiteral("searchResults"));
}

void SearchResultsPage::build(QVBoxLayout* layout) {
    auto* clear = makeButton(QStringLiteral("مسح البحث"), ButtonKind::Text, QString::fromLatin1(icons::kSearchOff));
    clear->setObjectName(QStringLiteral("clearSearchButton"));
    connect(clear, &QPushButton::clicked, &state(), &ShopAppState::clearSearch);
    m_title = state().title(QStringLiteral("نتائج البحث"), {}, clear);
    layout->addWidget(m_title);
    m_none = state().empty(QStringLiteral("لا توجد نتائج"), QStringLiteral("جرّب الاسم أو رقم الهاتف أو اسم الجهاز."),
                           QString::fromLatin1(icons::kSearchOff));
    m_none->setObjectName(QStringLiteral("noResults"));
    layout->addWidget(m_none);
    m_devices = new DeviceBoard(state());
    layout->addWidget(m_devices);
    m_rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 12, 0, 0);
    m_rowsLayout->setSpacing(12);
    layout->addWidget(m_rows);
}

void SearchResultsPage::refill() {
    m_title->subtitleLabel()->setText(QStringLiteral("نتائج مطابقة لـ «") + state().query() + QStringLiteral("»"));
    m_title->subtitleLabel()->setVisible(true);
    const SearchHits hits = state().searchHits();
    m_none->setVisible(hits.isEmpty());
    m_devices->setDevices(hits.devices, state().store().clock().now());
    m_devices->setVisible(!hits.devices.empty());

    // The other hits are plain rows, drawn anew with the hits.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        // takeAt() hands over the layout item, and deleting the item does not delete its widget,
        // so both are deleted here. The loop ends when the layout is empty and takeAt() returns
        // null.
        delete item->widget();
        delete item;
    }
    for (const RecordPtr& session : hits.sessions) {
        auto* row = new SessionRow(state());
        row->setObjectName(QStringLiteral("sessionResult"));
        row->setSession(session);
        m_rowsLayout->addWidget(row);
        // A child added to a parent already on screen starts hidden; this shows it at once. The
        // same holds for the rows below.
        row->show();
    }
    for (const RecordPtr& booking : hits.bookings) {
        auto* row = new BookingRow(state());
        row->setObjectName(QStringLiteral("bookingResult"));
        row->setBooking(booking);
        m_rowsLayout->addWidget(row);
        row->show();
    }
    for (const RecordPtr& customer : hits.customers) {
        auto* row = new CustomerRow(state());
        row->setObjectName(QStringLiteral("customerResult"));
        row->setCustomer(customer);
        m_rowsLayout->addWidget(row);
        row->show();
    }
    // With device hits alone the container is hidden, so its top margin leaves no gap under the
    // board.
    m_rows->setVisible(m_rowsLayout->count() > 0);
}

void SearchResultsPage::refreshLive() {
    m_devices->tick(state().store().clock().now());
    // Finds the rows through the widget tree, so no list of pointers has to be kept in step with
    // refill(). Booking and customer rows are not ticked and stay as last filled.
    for (SessionRow* row : m_rows->findChildren<SessionRow*>())
        row->tick();
}

} // namespace korvanta::ui
