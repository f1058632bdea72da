/*
 * Shows a calendar dialog and reports the outcome through a callback, never as a return value.
 * pick() either uses up an answer set in advance or builds the dialog and opens it without
 * blocking. The calendar holds the chosen day: the label above it follows its selection signal,
 * and the result is read from it when the dialog finishes.
 */
#include "ui/dialogs/date_picker_dialog.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/material_icon.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// Two levels of optional: the outer one says whether an answer is waiting, the inner one is that
// answer, where nothing means cancel.
std::optional<std::optional<QDate>>& pendingAnswer() {
    static std::optional<std::optional<QDate>> answer;
    return answer;
}

} // namespace

void DatePickerDialog::answerNextWith(std::optional<QDate> answer) {
    pendingAnswer() = answer;
}

void DatePickerDialog::pick(QWidget* window, const QDate& initial, const QDate& first, const QDate& last, Done done) {
    if (pendingAnswer()) {
        // Copied out before the reset destroys it, and used up here, so the following pick() shows
        // a dialog again.
        const std::optional<QDate> answer = *pendingAnswer();
        pendingAnswer().reset();
        // Sent through the event loop, so done runs after pick() has returned, as it does with a
        // real dialog. With window as the context, done is not called if the window is destroyed
        // first.
        QTimer::singleShot(0, window, [done, answer] { done(answer); });
        return;
    }
    auto* dialog = new DatePickerDialog(window, initial, first, last);
    connect(dialog, &QDialog::finished, dialog, [dialog, done](int result) {
        // Any result other than Accepted, such as the cancel button or Escape, becomes nothing,
        // whatever day is selected by then.
        done(result == QDialog::Accepted ? std::optional<QDate>(dialog->m_calendar->selectedDate()) : std::nullopt);
    });
    // Returns at once and blocks input to the parent window while the dialog is up.
    dialog->open();
}

DatePickerDialog::DatePickerDialog(QWidget* window, const QDate& initial, const QDate& first, const QDate& last)
    : ThemedDialog(window, theme::colour(Role::Panel), 400) {
    setObjectName(QStringLiteral("datePickerDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(6);
    column->addWidget(makeLabel(QStringLiteral("اختيار التاريخ"), 12, QFont::Bold, theme::Tone::Muted, this));
    m_selected = makeLabel({}, 20, QFont::ExtraBold, theme::Tone::Normal, this);
    m_selected->setObjectName(QStringLiteral("datePickerSelected"));
    column->addWidget(m_selected);
    column->addSpacing(10);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setLocale(arabicLocale());
    // The range goes in before the selection, which Qt then clamps to it: with a range of 1 to 31
    // May, an initial 2 June selects 31 May.
    m_calendar->setDateRange(first, last);
    m_calendar->setSelectedDate(initial);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setGridVisible(false);
    m_calendar->setFont(theme::font(theme::kBody));
    QTextCharFormat days;
    days.setForeground(theme::colour(Role::Text));
    // Qt colours weekend days differently by default; setting all seven days gives them one
    // colour.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        m_calendar->setWeekdayTextFormat(Qt::DayOfWeek(day), days);
    QTextCharFormat header;
    header.setForeground(theme::colour(Role::Muted));
    header.setBackground(theme::colour(Role::Dialog));
    m_calendar->setHeaderTextFormat(header);
    m_calendar->setMinimumHeight(300);
    column->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &DatePickerDialog::showSelected);
    // Double-clicking a day or pressing Enter on it confirms without the button.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = makeButton(QStringLiteral("إلغاء"), ButtonKind::Text, {}, this);
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    auto* confirm = makeButton(QStringLiteral("حسنًا"), ButtonKind::Text, {}, this);
    confirm->setObjectName(QStringLiteral("datePickerConfirm"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addSpacing(8);
    column->addLayout(buttons);
    // The initial day was set before selectionChanged was connected, so the label needs this first
    // fill.
    showSelected();
}

void DatePickerDialog::showEvent(QShowEvent* event) {
    ThemedDialog::showEvent(event);
    // The calendar sets its own arrows whenever its direction or style changes; ours go on last.
    // The icon font mirrors directional glyphs in right-to-left text, so "left" is always back.
    const auto arrow = [](const char* icon) {
        return materialIconImage(QString::fromLatin1(icon), 22, theme::colour(Role::Text));
    };
    // The two buttons are Qt's own, found by their internal object names. If a name is not found,
    // that arrow simply keeps the calendar's icon.
    if (auto* previous = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(arrow(icons::kChevronLeft));
    if (auto* next = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(arrow(icons::kChevronRight));
}

void DatePickerDialog::showSelected() {
    m_selected->setText(dayText(m_calendar->selectedDate()));
}

} // namespace korvanta::ui
