/*
 * Shows a booking's start as the text of one outlined button and replaces it through two pickers,
 * the date first and the time second. A click runs pick(), whose nested callbacks end in
 * setStart() and then the startChanged signal. Calling setStart() directly changes the value and
 * the text without the signal, so startChanged stands for a choice made in the pickers.
 */
#include "ui/pages/bookings/booking_start_button.h"

#include "ui/dialogs/date_picker_dialog.h"
#include "ui/dialogs/time_picker_dialog.h"
#include "ui/theme/icons.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/controls.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace korvanta::ui {
namespace {

constexpr int kDaysAhead = 730;

} // namespace

BookingStartButton::BookingStartButton(const QDateTime& start, QString format, bool time24,
                                       std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent), m_format(std::move(format)), m_time24(time24), m_now(std::move(now)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = makeButton({}, ButtonKind::Outlined, QString::fromLatin1(icons::kCalendarMonthOutlined), this);
    m_button->setObjectName(QStringLiteral("bookingStartButton"));
    // Enter in the dialog saves, even while this button has the focus.
    m_button->setAutoDefault(false);
    row->addWidget(m_button);
    setFocusProxy(m_button);
    setStart(start);
    connect(m_button, &QPushButton::clicked, this, &BookingStartButton::pick);
}

void BookingStartButton::setStart(const QDateTime& start) {
    m_start = start;
    m_button->setText(arabicLocale().toString(start, m_format));
}

void BookingStartButton::pick() {
    const QDate today = m_now().date();
    // Without a preselect function the calendar opens on the start's own day, which can lie before
    // today, the first day offered.
    const QDate preselect = m_preselect ? m_preselect() : m_start.date();
    // The pickers answer through callbacks that may run after this button is destroyed. The
    // guarded pointer then reads null and the answer is dropped; a plain this would dangle.
    QPointer<BookingStartButton> self(this);
    DatePickerDialog::pick(window(), preselect, today, today.addDays(kDaysAhead), [self](std::optional<QDate> day) {
        if (!self || !day)
            return;
        TimePickerDialog::pick(self->window(), self->m_start.time(), self->m_time24,
                               [self, day](std::optional<QTime> time) {
                                   if (!self || !time)
                                       return;
                                   // Only the hour and minute are taken, so a picked 18:30:45
                                   // would become 18:30:00.
                                   self->setStart(QDateTime(*day, QTime(time->hour(), time->minute())));
                                   emit self->startChanged(self->m_start);
                               });
    });
}

} // namespace korvanta::ui
