/*
 * Shows the share of the day the devices were in use and a bar chart of the hours with play, or a
 * note when there are none. setPeak() takes figures that are already worked out and does no
 * calculation beyond turning them into text, bar lengths and colours. It runs at a full redraw and
 * also as the clock moves, so rows are reused: m_rows holds the widgets and m_lines, in the same
 * order, the parts that change.
 */
#include "ui/pages/reports/peak_hours_panel.h"

#include "domain/reports/report_texts.h"
#include "domain/reports/reports.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/row_pool.h"
#include "ui/widgets/share_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

using theme::Role;

PeakHoursPanel::PeakHoursPanel(QWidget* parent) : Surface(20, parent) {
    setObjectName(QStringLiteral("peakHoursPanel"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(6);
    column->addWidget(makeLabel(QStringLiteral("أوقات الذروة والإشغال"), theme::kMediumTitle, QFont::Bold,
                                theme::Tone::Normal, this));
    m_occupancy = makeLabel({}, theme::kBody, QFont::Bold, theme::Tone::Accent, this);
    m_occupancy->setObjectName(QStringLiteral("occupancyLabel"));
    column->addWidget(m_occupancy);
    auto* note = makeLabel(QStringLiteral("المقام 24 ساعة لكل جهاز؛ لا يفترض ساعات عمل غير مسجلة."), 11, QFont::Normal,
                           theme::Tone::Muted, this);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(8);
    m_none = makeLabel(QStringLiteral("لا توجد ساعات تشغيل مسجلة في هذا اليوم."), theme::kBody, QFont::Normal,
                       theme::Tone::Muted, this);
    m_none->setObjectName(QStringLiteral("noPeakHoursLabel"));
    column->addWidget(m_none);
    m_chart = new QWidget(this);
    m_chart->setObjectName(QStringLiteral("peakHoursChart"));
    auto* rows = new QVBoxLayout(m_chart);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    column->addWidget(m_chart);
}

void PeakHoursPanel::setPeak(const PeakHours& peak) {
    // The occupancy is written even when no hour has play, so the label does not keep the figure
    // of the day shown before.
    m_occupancy->setText(QStringLiteral("إشغال اليوم الكامل: ") +
                         QString::fromStdString(occupancyText(peak.occupancyTenths, peak.deviceCount)) +
                         QStringLiteral("٪ • يشمل الجلسات المفتوحة"));
    m_none->setVisible(peak.hours.empty());
    m_chart->setVisible(!peak.hours.empty());

    // A new row gets its fixed looks here and its place in m_lines; whatever depends on the hour
    // is set in the loop below, because a kept row may stand for another hour next time.
    keepRows(*static_cast<QVBoxLayout*>(m_chart->layout()), m_rows, peak.hours.size(), [this] {
        auto* row = new QWidget(m_chart);
        row->setObjectName(QStringLiteral("peakHourLine"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* hour = makeLabel({}, theme::kBody, QFont::Bold, theme::Tone::Normal, row);
        // "09:00" reads left to right in the Arabic page too, and every label takes the same width
        // so that the bars start in one column.
        hour->setLayoutDirection(Qt::LeftToRight);
        hour->setAlignment(Qt::AlignCenter);
        hour->setFixedWidth(QFontMetrics(hour->font()).horizontalAdvance(QStringLiteral("00:00")) + 8);
        auto* bar = new ShareBar(theme::colour(Role::Info), 14, row);
        auto* minutes = makeLabel({}, 12, QFont::Normal, theme::Tone::Muted, row);
        // Leaves room for four digits, since the play of several devices in one hour adds up: 20
        // devices at 60 minutes give 1200. With a fixed width on both sides the bars are equally
        // long in all rows, so their fills can be compared.
        minutes->setFixedWidth(QFontMetrics(minutes->font()).horizontalAdvance(QStringLiteral("0000 د")) + 4);
        minutes->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        line->addWidget(hour);
        line->addWidget(bar, 1);
        line->addWidget(minutes);
        m_lines.push_back({hour, bar, minutes});
        return row;
    });
    // Cuts the entries of rows that are gone, which would otherwise hold dangling pointers.
    m_lines.resize(m_rows.size());

    for (std::size_t i = 0; i < peak.hours.size(); ++i) {
        const PeakHour& hour = peak.hours[i];
        const Line& line = m_lines[i];
        line.hour->setText(QString::fromStdString(hourLabel(hour.hour)));
        // Tone and bar colour are set for both cases, not just for a peak: a row that showed a
        // peak before must lose the accent when its hour no longer is one.
        theme::setTone(line.hour, hour.peak ? theme::Tone::Accent : theme::Tone::Normal);
        line.bar->setShare(hour.fill);
        line.bar->setColour(theme::colour(hour.peak ? Role::Accent : Role::Info));
        line.minutes->setText(QString::number(roundedMinutes(hour.seconds)) + QStringLiteral(" د"));
    }
}

} // namespace korvanta::ui
