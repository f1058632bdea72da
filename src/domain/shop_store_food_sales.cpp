// What the menu sold on a day. An order belongs to the day its session's bill was closed, not the day
// it was taken, so that the day's food sales and the day's play value describe the same bills.
#include "core/record.h"
#include "core/stamp.h"
#include "domain/shop_store.h"

#include <unordered_map>

namespace korvanta {

std::vector<RecordPtr> ShopStore::soldOrders(LocalDate day) const {
    std::unordered_map<std::string, bool> closedOnDay; // by session id: one date reading per bill
    const auto billClosedOnDay = [&](const std::string& sessionId) {
        const auto known = closedOnDay.find(sessionId);
        if (known != closedOnDay.end())
            return known->second;
        const RecordPtr session = find(sessionId);
        bool counts = false;
        if (session && !isDeleted(*session) && has(*session, "closed"))
            if (const auto closed = tryDate(text(*session, "closed")))
                counts = localDateOf(*closed) == day;
        closedOnDay.emplace(sessionId, counts);
        return counts;
    };

    std::vector<RecordPtr> sold;
    for (const RecordPtr& order : all("order"))
        if (!flag(*order, "cancelled") && billClosedOnDay(text(*order, "group")))
            sold.push_back(order);
    return sold;
}

std::int64_t ShopStore::foodRevenue(LocalDate day) const {
    std::int64_t revenue = 0;
    for (const RecordPtr& order : soldOrders(day))
        revenue += integerOr(*order, "unitPrice", 0) * integerOr(*order, "quantity", 0);
    return revenue;
}

} // namespace korvanta
