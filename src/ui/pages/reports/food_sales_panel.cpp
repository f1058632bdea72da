/*
 * Shows the day's food revenue and one line per product with its value, or a note when there are
 * no lines. setSales() can run again with new figures: it reuses the row widgets in m_rows and
 * rewrites their labels through m_lines, which runs parallel to it. The store passed in serves to
 * format the amounts as money and is not kept.
 */
#include "ui/pages/reports/food_sales_panel.h"

#include "domain/reports/reports.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"
#include "ui/theme/theme.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/row_pool.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvanta::ui {

FoodSalesPanel::FoodSalesPanel(QWidget* parent) : Surface(20, parent) {
    setObjectName(QStringLiteral("foodSalesPanel"));
    QVBoxLayout* column = contentLayout();
    column->setSpacing(6);
    column->addWidget(makeLabel(QStringLiteral("مبيعات المأكولات والمشروبات"), theme::kMediumTitle, QFont::Bold,
                                theme::Tone::Normal, this));
    m_revenue = makeLabel({}, 12, QFont::Normal, theme::Tone::Muted, this);
    m_revenue->setObjectName(QStringLiteral("foodRevenueLabel"));
    column->addWidget(m_revenue);
    column->addSpacing(6);
    m_none = makeLabel(QStringLiteral("لا توجد طلبات على فواتير مغلقة لهذا اليوم."), theme::kBody, QFont::Normal,
                       theme::Tone::Muted, this);
    m_none->setObjectName(QStringLiteral("noFoodSalesLabel"));
    column->addWidget(m_none);
    m_list = new QWidget(this);
    auto* rows = new QVBoxLayout(m_list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(m_list);
}

void FoodSalesPanel::setSales(const ShopStore& store, std::int64_t revenue, const std::vector<FoodLine>& lines) {
    m_revenue->setText(QStringLiteral("تُحتسب عند إغلاق فاتورة المجموعة • ") +
                       QString::fromStdString(money(store, revenue)));
    // An empty list swaps the rows for the note, while the revenue label above stays and shows the
    // amount it was given.
    m_none->setVisible(lines.empty());
    m_list->setVisible(!lines.empty());
    keepRows(*static_cast<QVBoxLayout*>(m_list->layout()), m_rows, lines.size(), [this] {
        auto* row = new QWidget(m_list);
        row->setObjectName(QStringLiteral("foodSalesLine"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 8, 0, 8);
        auto* name = makeLabel({}, theme::kBody, QFont::Normal, theme::Tone::Normal, row);
        auto* value = makeLabel({}, theme::kBody, QFont::Bold, theme::Tone::Accent, row);
        line->addWidget(name, 1);
        line->addWidget(value);
        // Name first, value second: the loop below relies on this order, and as both are QLabel
        // pointers the compiler would not notice a swap.
        m_lines.emplace_back(name, value);
        return row;
    });
    // Pairs past the new row count would point at labels of removed rows. Going from 4 products to
    // 1 cuts three pairs.
    m_lines.resize(m_rows.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        m_lines[i].first->setText(QString::fromStdString(lines[i].name));
        m_lines[i].second->setText(QString::fromStdString(money(store, lines[i].value)));
    }
}

} // namespace korvanta::ui
