#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QPushButton;

namespace korvanta::ui {

// The day chooser of the pages that show one day: a button with the day written out that opens
// our date picker (1 January 2020 to 1 January 2100), and "اليوم" for today. It shows the day
// it is given and reports a choice; the caller owns the selected day.
class DayPicker : public QWidget {
    Q_OBJECT

public:
    DayPicker(const QDate& day, std::function<QDate()> today, std::function<void(const QDate&)> onChosen,
              QWidget* parent = nullptr);

    QDate day() const { return m_day; }
    void setDay(const QDate& day);
    QPushButton* dayButton() const { return m_dayButton; }
    QPushButton* todayButton() const { return m_todayButton; }

    static QDate firstDay() { return {2020, 1, 1}; }
    static QDate lastDay() { return {2100, 1, 1}; }

private:
    void openPicker();

    QDate m_day;
    std::function<QDate()> m_today;
    std::function<void(const QDate&)> m_onChosen;
    QPushButton* m_dayButton;
    QPushButton* m_todayButton;
};

} // namespace korvanta::ui
