#pragma once

#include "ui/dialogs/themed_dialog.h"

#include <QDate>

#include <functional>
#include <optional>

class QCalendarWidget;
class QLabel;

namespace korvanta::ui {

// Our date picker: a themed calendar between two dates, with the chosen day written out in
// Arabic above it. pick() opens it and calls back with the day, or with nothing on cancel.
// Tests answer the next pick in advance (answerNextWith) instead of clicking a calendar.
class DatePickerDialog : public ThemedDialog {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<QDate>)>;

    static void pick(QWidget* window, const QDate& initial, const QDate& first, const QDate& last, Done done);

    // Test seam: the next pick() answers this (a date, or nothing for cancel) without showing.
    static void answerNextWith(std::optional<QDate> answer);

    QCalendarWidget* calendar() const { return m_calendar; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    DatePickerDialog(QWidget* window, const QDate& initial, const QDate& first, const QDate& last);
    void showSelected();

    QCalendarWidget* m_calendar;
    QLabel* m_selected;
};

} // namespace korvanta::ui
