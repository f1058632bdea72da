/*
 * Lets the user choose an hour and minute and hands the result to a callback. pick() is the way
 * in: it either uses up an answer prepared by answerNextWith() or opens a dialog that deletes
 * itself after closing. Inside the dialog m_time is the single source of truth; the arrows and the
 * period buttons change it through setTime(), and showTime() redraws labels and buttons from it.
 * Closing emits finished, where the result code decides between the time and nothing.
 */
#include "ui/dialogs/time_picker_dialog.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

// Two levels of optional tell three cases apart: outer empty means no answer is prepared, outer
// set with inner empty means a cancelled pick, and both set means a chosen time.
std::optional<std::optional<QTime>>& pendingAnswer() {
    static std::optional<std::optional<QTime>> answer;
    return answer;
}

} // namespace

void TimePickerDialog::answerNextWith(std::optional<QTime> answer) {
    // The parameter is itself an optional, so an empty one still fills the outer level and counts
    // as a cancel.
    pendingAnswer() = answer;
}

void TimePickerDialog::pick(QWidget* window, const QTime& initial, bool time24, Done done) {
    if (pendingAnswer()) {
        // Copied out before the reset, which destroys the stored value; the reset makes each
        // prepared answer serve one pick only.
        const std::optional<QTime> answer = *pendingAnswer();
        pendingAnswer().reset();
        // Delivered from the event loop, so done runs after pick() has returned, as it does with a
        // real dialog, and not at all if the window is destroyed first.
        QTimer::singleShot(0, window, [done, answer] { done(answer); });
        return;
    }
    auto* dialog = new TimePickerDialog(window, initial, time24);
    // finished comes for accept and reject alike, and the dialog's deletion is deferred, so m_time
    // can still be read here.
    connect(dialog, &QDialog::finished, dialog, [dialog, done](int result) {
        done(result == QDialog::Accepted ? std::optional<QTime>(dialog->m_time) : std::nullopt);
    });
    dialog->open();
}

// The time is rebuilt from hour and minute, dropping seconds: 13:45:30 becomes 13:45.
TimePickerDialog::TimePickerDialog(QWidget* window, const QTime& initial, bool time24)
    : ThemedDialog(window, theme::colour(Role::Panel), 360), m_time(QTime(initial.hour(), initial.minute())),
      m_time24(time24) {
    setObjectName(QStringLiteral("timePickerDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    column->addWidget(makeLabel(QStringLiteral("اختيار الوقت"), 12, QFont::Bold, theme::Tone::Muted, this));

    // Hours then minutes read left to right whatever the layout direction, as on a clock.
    auto* clock = new QWidget(this);
    clock->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(clock);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    // The hour column is just a step of 60 minutes; makeColumn() also fills in the label member
    // passed to it.
    row->addWidget(makeColumn(QStringLiteral("timePickerHour"), 60, m_hour));
    row->addWidget(makeLabel(QStringLiteral(":"), 40, QFont::ExtraBold, theme::Tone::Muted, clock));
    row->addWidget(makeColumn(QStringLiteral("timePickerMinute"), 1, m_minute));
    row->addStretch(1);
    column->addWidget(clock);

    // In the 24-hour form both period buttons stay null, and showTime() relies on that.
    if (!m_time24) {
        auto* periods = new QHBoxLayout;
        periods->setSpacing(6);
        periods->addStretch(1);
        m_morning = makeButton(arabicLocale().amText(), ButtonKind::Segment, {}, this);
        m_morning->setObjectName(QStringLiteral("timePickerMorning"));
        m_evening = makeButton(arabicLocale().pmText(), ButtonKind::Segment, {}, this);
        m_evening->setObjectName(QStringLiteral("timePickerEvening"));
        for (QPushButton* button : {m_morning, m_evening}) {
            button->setCheckable(true);
            periods->addWidget(button);
        }
        periods->addStretch(1);
        // Takes 15:30 to 03:30. A click toggles a checkable button by itself, so showTime() must
        // run even when the hour already fits, or pressing the selected period would leave it
        // unchecked.
        connect(m_morning, &QPushButton::clicked, this, [this] {
            if (m_time.hour() >= 12)
                setTime(m_time.addSecs(-12 * 3600));
            showTime();
        });
        // The mirror case: 00:10 becomes 12:10, and an hour from 12 on stays as it is.
        connect(m_evening, &QPushButton::clicked, this, [this] {
            if (m_time.hour() < 12)
                setTime(m_time.addSecs(12 * 3600));
            showTime();
        });
        column->addLayout(periods);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = makeButton(QStringLiteral("إلغاء"), ButtonKind::Text, {}, this);
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    auto* confirm = makeButton(QStringLiteral("حسنًا"), ButtonKind::Text, {}, this);
    confirm->setObjectName(QStringLiteral("timePickerConfirm"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    showTime();
}

QWidget* TimePickerDialog::makeColumn(const QString& name, int stepMinutes, QLabel*& label) {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* up = makeIconButton(QString::fromLatin1(icons::kExpandLess), {}, theme::colour(Role::Accent), 26, box);
    up->setObjectName(name + QStringLiteral("Up"));
    auto* down = makeIconButton(QString::fromLatin1(icons::kExpandMore), {}, theme::colour(Role::Accent), 26, box);
    down->setObjectName(name + QStringLiteral("Down"));
    label = makeLabel({}, 40, QFont::ExtraBold, theme::Tone::Normal, box);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(84);
    column->addWidget(up, 0, Qt::AlignHCenter);
    column->addWidget(label);
    column->addWidget(down, 0, Qt::AlignHCenter);
    // addSecs() wraps at midnight, so an hour up from 23:30 gives 00:30. A minute step carries
    // into the hour: 10:59 goes to 11:00.
    connect(up, &QToolButton::clicked, this, [this, stepMinutes] { setTime(m_time.addSecs(stepMinutes * 60)); });
    connect(down, &QToolButton::clicked, this, [this, stepMinutes] { setTime(m_time.addSecs(-stepMinutes * 60)); });
    return box;
}

void TimePickerDialog::setTime(const QTime& time) {
    m_time = time;
    showTime();
}

void TimePickerDialog::showTime() {
    if (!m_hour)
        return;
    const QLocale locale = arabicLocale();
    int hour = m_time.hour();
    if (!m_time24) {
        // On the 12-hour clock 13 shows as 1, while 0 and 12 both leave 0 and show as 12.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    // Pads with the locale's own zero, so that a single digit such as 5 gets a leading zero from
    // the same numeral set.
    const auto twoDigits = [&locale](int number) {
        return locale.toString(number).rightJustified(2, locale.zeroDigit().at(0));
    };
    m_hour->setText(twoDigits(hour));
    m_minute->setText(twoDigits(m_time.minute()));
    // The two buttons are created together, so testing one covers both.
    if (m_morning) {
        m_morning->setChecked(m_time.hour() < 12);
        m_evening->setChecked(m_time.hour() >= 12);
    }
}

} // namespace korvanta::ui
