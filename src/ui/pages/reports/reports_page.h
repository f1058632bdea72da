#pragma once

#include "core/record.h"
#include "domain/reports/reports.h"
#include "ui/pages/page.h"

#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace korvanta::ui {

class DayPicker;
class DeviceUsagePanel;
class FoodSalesPanel;
class PeakHoursPanel;
class StatTile;

// The figures of the shell's selected day for the owner or a staff member allowed to see reports:
// four headline figures against the day before, the busiest hours, the food sales, how much each
// device was used and a summary line; and the day's export. Everything is computed from the store
// at each redraw; the busiest hours, which count open play up to now, also move with the clock.
class ReportsPage : public Page {
    Q_OBJECT

public:
    explicit ReportsPage(ShopAppState& state, QWidget* parent = nullptr);

    StatTile* valueTile() const { return m_value; }
    StatTile* sessionsTile() const { return m_sessions; }
    StatTile* playTile() const { return m_play; }
    StatTile* comparisonTile() const { return m_comparison; }
    PeakHoursPanel* peakPanel() const { return m_peak; }
    FoodSalesPanel* foodPanel() const { return m_food; }
    DeviceUsagePanel* devicePanel() const { return m_devices; }
    QLabel* averageLabel() const { return m_average; }
    QLabel* groupsLabel() const { return m_groups; }
    QLabel* phonesLabel() const { return m_phones; }
    QPushButton* exportButton() const { return m_export; }

protected:
    void build(QVBoxLayout* layout) override;
    void refill() override;
    void refreshLive() override;

private:
    QWidget* buildTiles();
    QWidget* buildSummary();

    QPushButton* m_export = nullptr;
    DayPicker* m_dayPicker = nullptr;
    StatTile* m_value = nullptr;
    StatTile* m_sessions = nullptr;
    StatTile* m_play = nullptr;
    StatTile* m_comparison = nullptr;
    PeakHoursPanel* m_peak = nullptr;
    FoodSalesPanel* m_food = nullptr;
    DeviceUsagePanel* m_devices = nullptr;
    QLabel* m_average = nullptr;
    QLabel* m_groups = nullptr;
    QLabel* m_phones = nullptr;
    // What the clock moves, kept from the last redraw: the closed legs' use of the day is fixed
    // until the records change, so a tick adds only the open legs' use to it.
    HourlyUsage m_closedUsage{};
    std::vector<RecordPtr> m_openLegs;
};

} // namespace korvanta::ui
