#pragma once

#include "ui/dialogs/themed_dialog.h"

#include <QTime>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace korvanta::ui {

// Our time picker: hour and minute, each with a step up and down, in the 24-hour form or the
// 12-hour form with the Arabic "ص"/"م" switch. pick() calls back with the time, or nothing on
// cancel. Tests answer the next pick in advance (answerNextWith).
class TimePickerDialog : public ThemedDialog {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<QTime>)>;

    static void pick(QWidget* window, const QTime& initial, bool time24, Done done);
    static void answerNextWith(std::optional<QTime> answer);

    QTime time() const { return m_time; }
    void setTime(const QTime& time);

private:
    TimePickerDialog(QWidget* window, const QTime& initial, bool time24);
    void showTime();
    QWidget* makeColumn(const QString& name, int step, QLabel*& label);

    QTime m_time;
    bool m_time24;
    QLabel* m_hour = nullptr;
    QLabel* m_minute = nullptr;
    QPushButton* m_morning = nullptr;
    QPushButton* m_evening = nullptr;
};

} // namespace korvanta::ui
