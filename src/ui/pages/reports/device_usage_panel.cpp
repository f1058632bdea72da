/*
 * Shows one line per device with its name, hours of play and a bar of its share, or a hint when
 * there are no devices. The constructor builds the fixed parts; setDevices() fills them and can be
 * called again with another list. Row widgets are kept between calls: m_rows holds them, and
 * m_lines holds pointers to the labels and bar inside, under the same index.
 */
#include "ui/pages/reports/device_usage_panel.h"

#include "core/record.h"
#include "domain/reports/report_texts.h"
#include "domain/reports/reports.h"
#include "ui/theme/theme.h"
#include "ui/widgets/bidi_text.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/record_text.h"
#include "ui/widgets/row_pool.h"
#include "ui/widgets/share_bar.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

DeviceUsagePanel::DeviceUsagePanel(QWidget* parent) : Surface(20, parent) {
    setObjectName(QStringLiteral("deviceUsagePanel"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(6);
    column->addWidget(
        makeLabel(QStringLiteral("استخدام الأجهزة"), theme::kMediumTitle, QFont::Bold, theme::Tone::Normal, this));
    column->addSpacing(6);
    m_none = makeLabel(QStringLiteral("أضف أجهزة وابدأ التشغيل لظهور التقرير."), theme::kBody, QFont::Normal,
                       theme::Tone::Muted, this);
    m_none->setObjectName(QStringLiteral("noDevicesLabel"));
    column->addWidget(m_none);
    m_list = new QWidget(this);
    auto* rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    column->addWidget(m_list);
}

void DeviceUsagePanel::setDevices(const std::vector<DeviceUse>& devices) {
    m_none->setVisible(devices.empty());
    m_list->setVisible(!devices.empty());
    // The lambda builds an empty row and records its parts in m_lines; the loop below sets the
    // contents, for new and kept rows alike.
    keepRows(*static_cast<QVBoxLayout*>(m_list->layout()), m_rows, devices.size(), [this] {
        auto* row = new QWidget(m_list);
        row->setObjectName(QStringLiteral("deviceUsageLine"));
        auto* grid = new QGridLayout(row);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(6);
        auto* name = makeLabel({}, theme::kBody, QFont::Bold, theme::Tone::Normal, row);
        auto* hours = makeLabel({}, 12, QFont::Normal, theme::Tone::Muted, row);
        auto* bar = new ShareBar(theme::colour(theme::Role::Info), 10, row);
        grid->addWidget(name, 0, 0);
        grid->addWidget(hours, 0, 1, Qt::AlignTrailing);
        grid->addWidget(bar, 1, 0, 1, 2);
        // The name takes the spare width, which pushes the hours to the trailing edge.
        grid->setColumnStretch(0, 1);
        m_lines.push_back({name, hours, bar});
        return row;
    });
    // Drops the entries of rows that are no longer kept, so that no Line points into a removed
    // row. With 5 rows before and 3 now, the last two entries go.
    m_lines.resize(m_rows.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const Line& line = m_lines[i];
        line.name->setText(isolated(recordText(*devices[i].device, "name")));
        line.hours->setText(QString::fromStdString(hoursText(devices[i].seconds)) + QStringLiteral(" ساعة"));
        line.bar->setShare(devices[i].share);
    }
}

} // namespace korvanta::ui
