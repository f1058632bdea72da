#pragma once

#include "ui/widgets/surface.h"

#include <vector>

class QLabel;

namespace korvanta {
struct DeviceUse;
}

namespace korvanta::ui {

class ShareBar;

// How much each device was played on the selected day, the most used first: its hours and, under
// them, a bar of its share of all the day's play, so an idle console shows as an empty track.
class DeviceUsagePanel : public Surface {
    Q_OBJECT

public:
    explicit DeviceUsagePanel(QWidget* parent = nullptr);

    void setDevices(const std::vector<DeviceUse>& devices);

    struct Line {
        QLabel* name;
        QLabel* hours;
        ShareBar* bar;
    };
    const std::vector<Line>& lines() const { return m_lines; }
    QLabel* noneLabel() const { return m_none; }

private:
    QLabel* m_none;
    QWidget* m_list;
    std::vector<QWidget*> m_rows;
    std::vector<Line> m_lines;
};

} // namespace korvanta::ui
