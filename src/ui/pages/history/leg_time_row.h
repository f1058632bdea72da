#pragma once

#include "core/clock.h"

#include <QAbstractButton>

#include <functional>

class QLabel;

namespace korvanta::ui {

// A corrected time of a finished leg: its name ("البداية", "النهاية") and the local date and time,
// written in the Arabic locale. Pressing it opens the date picker (from 1 January 2020 to today),
// then the time picker; only when both are answered does the row take that date at that hour and
// minute. Until then it keeps the instant it was given to the microsecond, so a correction that
// leaves a time alone does not move it.
class LegTimeRow : public QAbstractButton {
    Q_OBJECT

public:
    LegTimeRow(const QString& name, TimePoint instant, bool time24, std::function<QDate()> today,
               QWidget* parent = nullptr);

    TimePoint instant() const { return m_instant; }
    void setInstant(TimePoint instant);
    QLabel* valueLabel() const { return m_value; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pick();

    TimePoint m_instant;
    bool m_time24;
    std::function<QDate()> m_today;
    QLabel* m_value;
};

} // namespace korvanta::ui
