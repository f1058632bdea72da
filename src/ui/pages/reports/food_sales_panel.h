#pragma once

#include "ui/widgets/surface.h"

#include <cstdint>
#include <utility>
#include <vector>

class QLabel;

namespace korvanta {
class ShopStore;
struct FoodLine;
} // namespace korvanta

namespace korvanta::ui {

// What the menu sold on the selected day: the total, counted on the day each bill closed, and one
// line per product name copied into the orders, with its value.
class FoodSalesPanel : public Surface {
    Q_OBJECT

public:
    explicit FoodSalesPanel(QWidget* parent = nullptr);

    void setSales(const ShopStore& store, std::int64_t revenue, const std::vector<FoodLine>& lines);

    QLabel* revenueLabel() const { return m_revenue; }
    QLabel* noneLabel() const { return m_none; }
    // Each line's name and value as shown.
    const std::vector<std::pair<QLabel*, QLabel*>>& lines() const { return m_lines; }

private:
    QLabel* m_revenue;
    QLabel* m_none;
    QWidget* m_list;
    std::vector<QWidget*> m_rows;
    std::vector<std::pair<QLabel*, QLabel*>> m_lines;
};

} // namespace korvanta::ui
