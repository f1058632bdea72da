/*
 * Shows the report of the selected day and lets the user export it. build() creates the widgets
 * without figures, refill() computes the whole report from the store and hands each part to its
 * tile, panel or label, and refreshLive() redoes the busiest hours alone. The two share
 * m_closedUsage and m_openLegs: refill() splits the legs into closed and open, and a tick counts
 * the open ones again and adds the stored use of the closed ones. A change of day or records
 * therefore has to pass through refill() before the next tick.
 */
#include "ui/pages/reports/reports_page.h"

#include "domain/record_kinds.h"
#include "domain/reports/report_texts.h"
#include "domain/reports/reports.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/pages/reports/device_usage_panel.h"
#include "ui/pages/reports/food_sales_panel.h"
#include "ui/pages/reports/peak_hours_panel.h"
#include "ui/pages/reports/report_export.h"
#include "ui/shell/page_registry.h"
#include "ui/shell/shop_app_state.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/card_grid.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/day_picker.h"
#include "ui/widgets/page_title.h"
#include "ui/widgets/stat_tile.h"
#include "ui/widgets/store_time.h"
#include "ui/widgets/surface.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvanta::ui {
namespace {

using theme::Role;

constexpr int kGap = 14;

// Four figures share a row from 650 logical pixels, else two.
int tileColumns(int width) {
    return width >= 650 ? 4 : 2;
}

// The summary's three texts side by side from 560, else one under the other.
int summaryColumns(int width) {
    return width >= 560 ? 3 : 1;
}

QString countText(std::int64_t value) {
    return QString::number(value);
}

} // namespace

ReportsPage::ReportsPage(ShopAppState& state, QWidget* parent) : Page(state, pages::kReports, parent) {
    setObjectName(QStringLiteral("page_reports"));
}

// Must run before refill(), which uses the widget pointers set here and in the two helpers without
// a check; until then they are null.
void ReportsPage::build(QVBoxLayout* layout) {
    m_export = makeButton(QStringLiteral("تصدير CSV"), ButtonKind::Filled, QString::fromLatin1(icons::kDownload));
    m_export->setObjectName(QStringLiteral("exportCsvButton"));
    // The day is read at the click, not when the page is built, so the export follows the day
    // selected at that moment.
    connect(m_export, &QPushButton::clicked, this, [this] { exportReport(state(), state().reportDay()); });
    layout->addWidget(state().title(QStringLiteral("الأرقام التي تهمك"),
                                    QStringLiteral("تقارير تشغيل مبنية على الجلسات المنتهية في اليوم المحدد."),
                                    m_export));
    m_dayPicker = state().dayPicker();
    layout->addWidget(m_dayPicker, 0, Qt::AlignLeading);
    layout->addSpacing(18);
    layout->addWidget(buildTiles());
    layout->addSpacing(kGap);
    m_peak = new PeakHoursPanel;
    layout->addWidget(m_peak);
    layout->addSpacing(kGap);
    m_food = new FoodSalesPanel;
    layout->addWidget(m_food);
    layout->addSpacing(kGap);
    m_devices = new DeviceUsagePanel;
    layout->addWidget(m_devices);
    layout->addSpacing(kGap);
    layout->addWidget(buildSummary());
}

QWidget* ReportsPage::buildTiles() {
    auto* tiles = new CardGrid(tileColumns, kGap);
    tiles->setObjectName(QStringLiteral("reportTiles"));
    m_value = state().stat(QStringLiteral("قيمة الجلسات"), {}, QStringLiteral("قيمة التشغيل، وليست سجل تحصيل"),
                           QString::fromLatin1(icons::kPaymentsOutlined), theme::colour(Role::Accent), 0);
    m_sessions = state().stat(QStringLiteral("الجلسات"), {}, QStringLiteral("فردية ومجموعات"),
                              QString::fromLatin1(icons::kGamepad), theme::colour(Role::Info), 0);
    m_play = state().stat(QStringLiteral("ساعات اللعب"), {}, QStringLiteral("مجموع ساعات الأجهزة"),
                          QString::fromLatin1(icons::kTimer), theme::colour(Role::Warning), 0);
    // Both value and hint start empty: the hint carries the amount of the day before, which
    // refill() knows.
    m_comparison = state().stat(QStringLiteral("مقارنة بالأمس"), {}, {}, QString::fromLatin1(icons::kTrendingUp),
                                theme::colour(Role::Booked), 0);
    // Matched by position with the tiles in the loop below. A tile added there needs its name at
    // the same place here, or the loop reads past the end of the array.
    const char* names[] = {"valueTile", "sessionsTile", "playTile", "comparisonTile"};
    int i = 0;
    for (StatTile* tile : {m_value, m_sessions, m_play, m_comparison}) {
        tile->setObjectName(QString::fromLatin1(names[i++]));
        tiles->grid()->addWidget(tile);
    }
    return tiles;
}

QWidget* ReportsPage::buildSummary() {
    auto* summary = new Surface(16);
    summary->setObjectName(QStringLiteral("reportSummary"));
    auto* texts = new CardGrid(summaryColumns, kGap, summary);
    m_average = makeLabel({}, theme::kBody, QFont::Normal, theme::Tone::Normal, texts);
    m_average->setObjectName(QStringLiteral("averageLabel"));
    m_groups = makeLabel({}, theme::kBody, QFont::Normal, theme::Tone::Normal, texts);
    m_groups->setObjectName(QStringLiteral("groupsLabel"));
    m_phones = makeLabel({}, theme::kBody, QFont::Normal, theme::Tone::Normal, texts);
    m_phones->setObjectName(QStringLiteral("phonesLabel"));
    for (QLabel* label : {m_average, m_groups, m_phones})
        texts->grid()->addWidget(label);
    summary->contentLayout()->addWidget(texts);
    return summary;
}

void ReportsPage::refill() {
    const ShopStore& store = state().store();
    const QDate day = state().reportDay();
    m_dayPicker->setDay(day);
    // One DayReport feeds the tiles, panels and summary, so the figures shown together come from
    // the same state of the store.
    const DayReport report = dayReport(store, toLocalDate(day));
    const DayFigures& figures = report.figures;

    m_value->setValue(QString::fromStdString(money(store, figures.value)));
    m_sessions->setValue(countText(figures.sessions));
    m_play->setValue(QString::fromStdString(hoursText(figures.playSeconds)));
    m_comparison->setValue(QString::fromStdString(changeText(figures.value, figures.previousValue)));
    // Shows the amount that the change above is measured against.
    m_comparison->setHint(QStringLiteral("الأمس ") + QString::fromStdString(money(store, figures.previousValue)));

    m_peak->setPeak(report.peak);
    std::vector<RecordPtr> closedLegs;
    // The list is kept between redraws; without the clear, open legs from the last redraw would be
    // added again and counted twice at the next tick.
    m_openLegs.clear();
    for (const RecordPtr& leg : store.all(kinds::leg))
        (has(*leg, "closed") ? closedLegs : m_openLegs).push_back(leg);
    // The panel already has its full figures from the report. This sum is stored for
    // refreshLive(), which then need not go through the closed legs again.
    m_closedUsage = hourlyUsage(closedLegs, toLocalDate(day), store.clock().now());
    m_food->setSales(store, report.foodRevenue, report.foodSales);
    m_devices->setDevices(report.devices);
    m_average->setText(QStringLiteral("متوسط مدة الجهاز: ") + countText(figures.averageMinutes) +
                       QStringLiteral(" دقيقة"));
    m_groups->setText(QStringLiteral("المجموعات: ") + countText(figures.groups));
    m_phones->setText(QStringLiteral("عملاء بأرقام هاتف: ") + countText(figures.customersWithPhone));
}

void ReportsPage::refreshLive() {
    // Only the busiest hours count open play, up to now; nothing else moves with the clock.
    if (m_openLegs.empty())
        return;
    const ShopStore& store = state().store();
    // Open legs are measured afresh from their start up to now, not advanced by the time since the
    // last tick, so a late or skipped tick causes no drift.
    HourlyUsage usage = hourlyUsage(m_openLegs, toLocalDate(state().reportDay()), store.clock().now());
    // Adds into the local copy and leaves m_closedUsage as it was, so repeated ticks do not pile
    // up. If an hour holds 1800 from closed legs and 600 from open ones, it becomes 2400, and the
    // next tick starts from 1800 again.
    for (int hour = 0; hour < 24; ++hour)
        usage[hour] += m_closedUsage[hour];
    // The peaks are found from the combined hours, because growing open play can make another hour
    // the busiest.
    m_peak->setPeak(peakHoursOf(store, usage));
}

} // namespace korvanta::ui
