#pragma once

#include "ui/widgets/surface.h"

#include <vector>

class QLabel;

namespace korvanta {
struct PeakHours;
}

namespace korvanta::ui {

class ShareBar;

// The hours of the selected day in which the devices were busiest: how much of a full day of every
// device was played (open play included), and one line per hour with any play, its bar measured
// against the busiest hour. Every busiest hour is drawn in the accent, the others in the info
// colour, so the peaks stand out at a glance.
class PeakHoursPanel : public Surface {
    Q_OBJECT

public:
    explicit PeakHoursPanel(QWidget* parent = nullptr);

    void setPeak(const PeakHours& peak);

    // One hour's line as shown.
    struct Line {
        QLabel* hour;
        ShareBar* bar;
        QLabel* minutes;
    };
    const std::vector<Line>& lines() const { return m_lines; }
    QLabel* occupancyLabel() const { return m_occupancy; }
    QLabel* noneLabel() const { return m_none; }

private:
    QLabel* m_occupancy;
    QLabel* m_none;
    QWidget* m_chart;
    std::vector<QWidget*> m_rows;
    std::vector<Line> m_lines;
};

} // namespace korvanta::ui
