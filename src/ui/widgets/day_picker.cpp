/*
 * Shows a day on a button that opens the date dialog, with a second button for today. Neither
 * button changes the day shown: both pass their date to m_onChosen, and the owner brings it back
 * through setDay().
 */
#include "ui/widgets/day_picker.h"

#include "ui/dialogs/date_picker_dialog.h"
#include "ui/theme/icons.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/controls.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace korvanta::ui {

DayPicker::DayPicker(const QDate& day, std::function<QDate()> today, std::function<void(const QDate&)> onChosen,
                     QWidget* parent)
    : QWidget(parent), m_day(day), m_today(std::move(today)), m_onChosen(std::move(onChosen)) {
    setObjectName(QStringLiteral("dayPicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_dayButton =
        makeButton(dayText(day), ButtonKind::Outlined, QString::fromLatin1(icons::kCalendarTodayOutlined), this);
    m_dayButton->setObjectName(QStringLiteral("dayPickerButton"));
    m_todayButton = makeButton(QStringLiteral("اليوم"), ButtonKind::Text, {}, this);
    m_todayButton->setObjectName(QStringLiteral("dayPickerToday"));
    row->addWidget(m_dayButton);
    row->addWidget(m_todayButton);
    connect(m_dayButton, &QPushButton::clicked, this, &DayPicker::openPicker);
    // Today is asked for at the click, so a page left open past midnight reports the new day.
    connect(m_todayButton, &QPushButton::clicked, this, [this] { m_onChosen(m_today()); });
}

void DayPicker::setDay(const QDate& day) {
    m_day = day;
    m_dayButton->setText(dayText(day));
}

void DayPicker::openPicker() {
    // The picker may be destroyed while the dialog is open; the guarded pointer is then null and
    // the answer is dropped. An answer without a date is dropped as well.
    QPointer<DayPicker> self(this);
    DatePickerDialog::pick(window(), m_day, firstDay(), lastDay(), [self](std::optional<QDate> picked) {
        if (self && picked)
            self->m_onChosen(*picked);
    });
}

} // namespace korvanta::ui
