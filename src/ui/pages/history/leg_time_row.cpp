/*
 * Shows one local date and time as a pressable row and lets the user replace it through two
 * pickers in turn. A click runs pick, which asks for a day, then for a time in that answer's
 * callback, and hands the combined result to setInstant. That method sets the stored instant and
 * the label together, so what is shown and what instant() returns change in one step.
 */
#include "ui/pages/history/leg_time_row.h"

#include "ui/dialogs/date_picker_dialog.h"
#include "ui/dialogs/time_picker_dialog.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/material_icon.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

LegTimeRow::LegTimeRow(const QString& name, TimePoint instant, bool time24, std::function<QDate()> today,
                       QWidget* parent)
    : QAbstractButton(parent), m_time24(time24), m_today(std::move(today)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    row->addWidget(new MaterialIcon(QString::fromLatin1(icons::kEvent), 22, theme::colour(Role::Info), this), 0,
                   Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(makeLabel(name, 11, QFont::Normal, theme::Tone::Muted, this));
    m_value = makeLabel({}, 14, QFont::Bold, theme::Tone::Normal, this);
    m_value->setObjectName(QStringLiteral("legTimeValue"));
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    row->addWidget(new MaterialIcon(QString::fromLatin1(icons::kEditCalendar), 22, theme::colour(Role::Accent), this),
                   0, Qt::AlignVCenter);
    // Comes after m_value is created, because setInstant writes to that label.
    setInstant(instant);
    connect(this, &QAbstractButton::clicked, this, &LegTimeRow::pick);
}

void LegTimeRow::setInstant(TimePoint instant) {
    m_instant = instant;
    m_value->setText(isolated(arabicLocale().toString(localDateTime(instant), QStringLiteral("yyyy/MM/dd hh:mm AP"))));
}

QSize LegTimeRow::sizeHint() const {
    return layout()->sizeHint();
}

void LegTimeRow::paintEvent(QPaintEvent*) {
    paintPanel(*this, 12, theme::colour(hasFocus() ? Role::Background : Role::Panel));
}

void LegTimeRow::pick() {
    const QDateTime shown = localDateTime(m_instant);
    // The answers arrive in callbacks, when the row may already be destroyed; the QPointer then
    // reads null and both callbacks stop before touching it.
    QPointer<LegTimeRow> self(this);
    // m_today is called at each press, so the upper limit can move on while the row stays open.
    DatePickerDialog::pick(
        window(), shown.date(), QDate(2020, 1, 1), m_today(), [self, shown](std::optional<QDate> day) {
            if (!self || !day)
                return;
            TimePickerDialog::pick(
                self->window(), shown.time(), self->m_time24, [self, day](std::optional<QTime> time) {
                    // Seconds are left out: picking 14:37 stores 14:37:00.
                    if (self && time)
                        self->setInstant(instantOf(QDateTime(*day, QTime(time->hour(), time->minute()))));
                });
        });
}

} // namespace korvanta::ui
