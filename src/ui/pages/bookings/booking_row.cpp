/*
 * Shows one booking and offers the actions that its state and the user's rights allow. The
 * constructor builds the widgets and the menu once; setBooking() fills them from a record and
 * decides what is visible and what is enabled. Between calls the row keeps only the booking's id,
 * so an action goes to the store with that id and not with the record last drawn. Status changes
 * run through the shell's act(), while starting play and rescheduling each open a dialog.
 */
#include "ui/pages/bookings/booking_row.h"

#include "core/record.h"
#include "domain/billing/availability.h"
#include "domain/shop_store.h"
#include "ui/pages/bookings/reschedule_dialog.h"
#include "ui/sessions/start_session_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/badge.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/more_menu_button.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/surface.h"
#include "ui/widgets/tinted_box.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// The booked devices' names joined with " • ", in the booking's order; a device archived since
// still has its name, and an id that names no record any more is shown as it is.
QString deviceNames(const ShopStore& store, const Json& booking) {
    // Entries that are not strings are skipped, and a booking whose "devices" is missing or no
    // array gives an empty text, by which setBooking() hides the line.
    QStringList names;
    const auto devices = booking.find("devices");
    if (devices != booking.end() && devices->is_array())
        for (const Json& id : *devices)
            if (id.is_string()) {
                const RecordPtr device = store.find(id.get<std::string>());
                names << isolated(QString::fromStdString(device ? text(*device, "name") : id.get<std::string>()));
            }
    return names.join(QStringLiteral(" • "));
}

// "03/06" with Latin digits, whatever the locale.
QString dayOfMonth(std::string_view start) {
    // The month comes first, so 6 March reads "03/06"; a start that gives no local time yields an
    // empty text.
    const std::optional<QDateTime> local = localDateTimeOf(start);
    return local ? local->toString(QStringLiteral("MM/dd")) : QString();
}

} // namespace

BookingRow::BookingRow(ShopAppState& state, QWidget* parent) : QFrame(parent), m_app(state) {
    setObjectName(QStringLiteral("bookingRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* tile = new TintedBox(theme::colour(Role::Booked, 0.10), 11, 8, this);
    tile->contentLayout()->addWidget(
        new MaterialIcon(QString::fromLatin1(icons::kEventAvailableRounded), 22, theme::colour(Role::Booked), tile));
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = makeLabel({}, theme::kBody, QFont::Bold, theme::Tone::Normal, this);
    m_name->setObjectName(QStringLiteral("bookingName"));
    m_slot = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_slot->setObjectName(QStringLiteral("bookingSlot"));
    m_devices = makeLabel({}, 11, QFont::Normal, theme::Tone::Muted, this);
    m_devices->setObjectName(QStringLiteral("bookingDevices"));
    texts->addWidget(m_name);
    texts->addWidget(m_slot);
    texts->addWidget(m_devices);
    row->addLayout(texts, 1);

    m_status = new Badge({}, theme::colour(Role::Booked), this);
    m_status->setObjectName(QStringLiteral("bookingStatus"));
    row->addWidget(m_status, 0, Qt::AlignVCenter);
    m_start = makeButton(QStringLiteral("بدء اللعب"), ButtonKind::Text, {}, this);
    m_start->setObjectName(QStringLiteral("bookingStartPlayButton"));
    connect(m_start, &QPushButton::clicked, this, &BookingRow::startPlay);
    row->addWidget(m_start, 0, Qt::AlignVCenter);

    m_menu = new MoreMenuButton(QStringLiteral("المزيد"), this);
    m_menu->setObjectName(QStringLiteral("bookingMenuButton"));
    // The entries are kept in m_bookEntries, apart from m_cancelEntry, because setBooking()
    // enables them by different rights, "book" and "cancel".
    m_bookEntries.push_back(m_menu->addEntry(QStringLiteral("تعديل الموعد والمدة"), [this] { reschedule(); }));
    for (const char* status : {"مؤكد", "وصل العميل", "لم يحضر"}) {
        // The same text is the entry's label and the status sent to the store, so rewording the
        // label changes the stored value too. The handler captures it by value, as it runs long
        // after the loop.
        const QString text = QString::fromUtf8(status);
        m_bookEntries.push_back(m_menu->addEntry(text, [this, text] { setStatus(text); }));
    }
    m_cancelEntry = m_menu->addEntry(QStringLiteral("إلغاء الحجز"), [this] { setStatus(QStringLiteral("ملغي")); });
    row->addWidget(m_menu, 0, Qt::AlignVCenter);
}

// Sets every changing part of the row, so nothing of an earlier booking remains. The record must
// not be null.
void BookingRow::setBooking(const RecordPtr& booking) {
    const ShopStore& store = m_app.store();
    m_bookingId = text(*booking, "id");
    m_name->setText(QString::fromStdString(text(*booking, "name")));
    // Only the day of the start is shown: a slot from 23:30 to 00:30 carries the first day alone.
    m_slot->setText(dayOfMonth(textView(*booking, "start")) + QStringLiteral(" • ") +
                    m_app.time(textView(*booking, "start")) + QStringLiteral(" — ") +
                    m_app.time(textView(*booking, "end")));
    const QString devices = deviceNames(store, *booking);
    m_devices->setText(devices);
    m_devices->setVisible(!devices.isEmpty());

    // State decides what is visible and rights decide what is enabled: a pending booking shows its
    // button to a user without the "start" right, but disabled. Once it is no longer pending, the
    // button and the menu both go and the badge turns to the muted colour.
    const bool pending = isPending(*booking);
    m_status->setText(QString::fromStdString(text(*booking, "status")));
    m_status->setColour(theme::colour(pending ? Role::Booked : Role::Muted));
    m_start->setVisible(pending);
    m_start->setEnabled(store.can("start"));
    m_menu->setVisible(pending);
    for (QAction* entry : m_bookEntries)
        entry->setEnabled(store.can("book"));
    m_cancelEntry->setEnabled(store.can("cancel"));
}

// Compares the whole label exactly and gives null when no entry has it.
QAction* BookingRow::menuEntry(const QString& text) const {
    for (QAction* entry : m_menu->entries()->actions())
        if (entry->text() == text)
            return entry;
    return nullptr;
}

void BookingRow::setStatus(const QString& status) {
    // The action captures the shell and a copy of the id but not the row, so it stays valid if the
    // row is refilled or destroyed before it runs.
    ShopAppState& app = m_app;
    const std::string id = m_bookingId;
    app.act([&app, id, status] { return app.store().bookingStatus(id, status.toStdString()); });
}

void BookingRow::startPlay() {
    // Looked up at the press, so the dialog gets the booking as the store has it now; if the id
    // finds nothing, the press does nothing.
    if (const RecordPtr booking = m_app.store().find(m_bookingId))
        (new StartSessionDialog(m_app, {.booking = booking}))->open();
}

void BookingRow::reschedule() {
    if (const RecordPtr booking = m_app.store().find(m_bookingId))
        (new RescheduleDialog(m_app, booking))->open();
}

// The base class painting is not called, so the panel takes the place of any frame QFrame would
// draw.
void BookingRow::paintEvent(QPaintEvent*) {
    paintPanel(*this, 14, theme::colour(Role::Panel));
}

} // namespace korvanta::ui
