/*
 * Edits the start and length of one booking and passes both to the store when the user saves. The
 * constructor turns the stored start and end into a local start and a number of minutes, and
 * save() turns the local start back into an instant. The store's answer is returned to the base
 * dialog as the Completion.
 */
#include "ui/pages/bookings/reschedule_dialog.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/bookings/booking_minutes.h"
#include "ui/pages/bookings/booking_start_button.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/text_field.h"

#include <QVBoxLayout>

namespace korvanta::ui {

// The base is initialised before the members, so the booking's name is read while the parameter
// still holds the record; only afterwards is it moved into m_booking.
RescheduleDialog::RescheduleDialog(ShopAppState& state, RecordPtr booking)
    : StandardDialog(state.window(), QStringLiteral("تعديل موعد الحجز"), QString::fromStdString(text(*booking, "name")),
                     nullptr, {QStringLiteral("حفظ"), [this] { return save(); }}),
      m_app(state), m_booking(std::move(booking)) {
    setObjectName(QStringLiteral("rescheduleDialog"));
    const TimePoint start = date(text(*m_booking, "start"));
    // The length is cut to whole minutes: 18:00:00 to 19:30:40 gives 90.
    const auto length = std::chrono::duration_cast<std::chrono::minutes>(date(text(*m_booking, "end")) - start);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // The lambda keeps a reference to the state, which must outlive the dialog. The button stores
    // one copy and the preselect function another.
    const auto now = [&state] { return localDateTime(state.store().clock().now()); };
    m_start = new BookingStartButton(localDateTime(start), QStringLiteral("yyyy/MM/dd hh:mm ap"),
                                     setting(state.store(), "time24") == Json(true), now, body);
    // A start already past opens the calendar on today rather than on a day it cannot pick.
    m_start->setPreselect([this, now] { return std::max(m_start->start(), now()).date(); });
    column->addWidget(m_start);
    m_minutes = state.field(QStringLiteral("المدة بالدقائق"), QString::fromLatin1(icons::kTimerOutlined), 1, true);
    m_minutes->setObjectName(QStringLiteral("rescheduleMinutesInput"));
    m_minutes->setText(QString::number(length.count()));
    column->addWidget(m_minutes);
    setBody(body);
    m_start->setFocus();
}

Completion RescheduleDialog::save() {
    // The booking is addressed by id, with the values shown at the moment of saving.
    return m_app.store().rescheduleBooking(text(*m_booking, "id"), instantOf(m_start->start()),
                                           typedMinutes(m_minutes->text()));
}

} // namespace korvanta::ui
