// The bill of a session: its legs priced on the clock or by their stored totals, and its orders.
#include "core/record.h"
#include "domain/billing/billing.h"
#include "domain/billing/session_totals.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

namespace korvanta {
namespace {

// A session's legs and orders share one group in the index, so the kind test is what separates
// them. Records come back in the order of the positions.
std::vector<RecordPtr> inGroupOfKind(const RecordMap& items, const std::vector<std::size_t>& positions,
                                     std::string_view kind) {
    std::vector<RecordPtr> records;
    for (const std::size_t position : positions) {
        const RecordPtr& record = items.recordAt(position);
        if (isKind(*record, kind) && !isDeleted(*record))
            records.push_back(record);
    }
    return records;
}

} // namespace

// Closed legs are included, so a session's bill still covers devices that were stopped earlier.
std::vector<RecordPtr> ShopStore::legsOf(std::string_view sessionId) const {
    return inGroupOfKind(*m_items, m_indexes.positionsInGroup(sessionId), "leg");
}

std::vector<RecordPtr> ShopStore::ordersFor(std::string_view sessionId) const {
    return inGroupOfKind(*m_items, m_indexes.positionsInGroup(sessionId), "order");
}

// Cancelled orders are still returned by ordersFor and are dropped here. Two at a unit price of
// 1500 add 3000; an order without a price or quantity adds 0.
std::int64_t ordersTotal(const ShopStore& store, std::string_view sessionId) {
    std::int64_t total = 0;
    for (const RecordPtr& order : store.ordersFor(sessionId))
        if (!flag(*order, "cancelled"))
            total += integerOr(*order, "unitPrice", 0) * integerOr(*order, "quantity", 0);
    return total;
}

std::int64_t sessionTotal(const ShopStore& store, std::string_view sessionId) {
    // One clock reading prices all running legs, so two legs with the same start, rate and
    // rounding cannot differ because a second passed between them.
    const TimePoint now = store.clock().now();
    std::int64_t total = ordersTotal(store, sessionId);
    for (const RecordPtr& leg : store.legsOf(sessionId))
        total += cost(*leg, now);
    return total;
}

} // namespace korvanta
