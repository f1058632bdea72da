// What the menu sold on a day. An order belongs to the day its session's bill was closed, not the day
// it was taken, so that the day's food sales and the day's play value describe the same bills.
#include "core/record.h"
#include "core/stamp.h"
#include "domain/record_kinds.h"
#include "domain/reports/food_sales.h"
#include "domain/shop_store.h"

#include <algorithm>

namespace korvanta {

std::vector<RecordPtr> ShopStore::soldOrders(LocalDate day) const {
    // The bills closed on the local date, then their orders, in the store's order.
    std::vector<std::size_t> positions;
    for (const std::size_t session : m_indexes.closedBetween(kinds::session, localTimeOn(day), localTimeOn(day, 24)))
        for (const std::size_t position : m_indexes.positionsInGroup(textView(*m_items->recordAt(session), "id"))) {
            const Json& order = *m_items->recordAt(position);
            if (isKind(order, kinds::order) && !isDeleted(order) && !flag(order, "cancelled"))
                positions.push_back(position);
        }
    std::sort(positions.begin(), positions.end());
    std::vector<RecordPtr> sold;
    sold.reserve(positions.size());
    for (const std::size_t position : positions)
        sold.push_back(m_items->recordAt(position));
    return sold;
}

std::int64_t foodRevenue(const ShopStore& store, LocalDate day) {
    std::int64_t revenue = 0;
    for (const RecordPtr& order : store.soldOrders(day))
        revenue += integerOr(*order, "unitPrice", 0) * integerOr(*order, "quantity", 0);
    return revenue;
}

} // namespace korvanta
