/*
 * Lists the bookings that start on the day selected in the shell, earliest first. build() creates
 * the widgets once, and refill() then reads the permission, the day and the records and brings the
 * rows up to date. The selected day belongs to the shell state, not to this page, so refill()
 * passes it to the day picker and filters by the same value.
 */
#include "ui/pages/bookings/bookings_page.h"

#include "core/record.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "ui/pages/bookings/booking_row.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/day_picker.h"
#include "ui/widgets/empty_panel.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/record_rows.h"
#include "ui/widgets/store_time.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvanta::ui {

BookingsPage::BookingsPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kBookings, parent) {
    setObjectName(QStringLiteral("page_bookings"));
}

void BookingsPage::build(QVBoxLayout* layout) {
    m_add = makeButton(QStringLiteral("حجز جديد"), ButtonKind::Filled, QString::fromLatin1(icons::kAdd));
    m_add->setObjectName(QStringLiteral("newBookingButton"));
    connect(m_add, &QPushButton::clicked, &state(), &ShopAppState::openNewBooking);
    layout->addWidget(state().title(QStringLiteral("مواعيد محسوبة، صالة منظمة"),
                                    QStringLiteral("احجز الأجهزة وحوّل الحجز لجلسة بدون إعادة إدخال البيانات."), m_add));
    m_dayPicker = state().dayPicker();
    layout->addWidget(m_dayPicker, 0, Qt::AlignLeading);
    m_empty = state().empty(QStringLiteral("يوم بلا حجوزات"), QStringLiteral("لا توجد حجوزات في التاريخ المحدد."),
                            QString::fromLatin1(icons::kEvent));
    m_empty->setObjectName(QStringLiteral("noDayBookingsPanel"));
    layout->addWidget(m_empty);
    // The list layout starts without rows; refill() puts them in, so they appear below the empty
    // panel.
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    layout->addLayout(m_list);
}

// Needs the widgets from build(). A user without the "book" permission still sees the button, but
// disabled.
void BookingsPage::refill() {
    ShopStore& store = state().store();
    m_add->setEnabled(store.can("book"));
    const QDate day = state().reportDay();
    m_dayPicker->setDay(day);

    std::vector<RecordPtr> bookings;
    for (const RecordPtr& booking : store.all(kinds::booking)) {
        // The stored start is turned into local time before its date is compared. In a zone two
        // hours ahead of UTC, a booking stamped 22:30 UTC on the 4th is listed on the 5th. A start
        // that gives no date and time matches no day, so that booking is left out.
        const std::optional<QDateTime> start = localDateTimeOf(textView(*booking, "start"));
        if (start && start->date() == day)
            bookings.push_back(booking);
    }
    // The stamps are uniform UTC texts, so their text order is their time order.
    std::stable_sort(bookings.begin(), bookings.end(), [](const RecordPtr& a, const RecordPtr& b) {
        // Bookings with the same start keep the store's order, because the sort is stable.
        return textView(*a, "start") < textView(*b, "start");
    });
    m_empty->setVisible(bookings.empty());

    refillRows(
        *m_list, m_rows, bookings, &BookingRow::bookingId, [this] { return new BookingRow(state(), this); },
        [](BookingRow& row, const RecordPtr& booking) { row.setBooking(booking); });
}

} // namespace korvanta::ui
