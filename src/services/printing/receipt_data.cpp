/*
 * Gathers a receipt's content, either copied from the store's records for one session or as a bare
 * test page. An unknown session id leaves the session an empty object.
 */
#include "services/printing/receipt_data.h"

#include "domain/billing/session_totals.h"
#include "domain/shop_store.h"
#include "domain/store_values.h"

namespace korvanta::printing {

ReceiptData ReceiptData::fromStore(const ShopStore& store, std::string_view sessionId) {
    ReceiptData data;
    if (const RecordPtr session = store.find(sessionId))
        data.session = *session;
    for (const RecordPtr& leg : store.legsOf(sessionId))
        data.legs.push_back(*leg);
    for (const RecordPtr& order : store.ordersFor(sessionId))
        data.orders.push_back(*order);
    data.money = [&store](std::int64_t amount) { return korvanta::money(store, amount); };
    data.settings = *store.settings();
    data.total = sessionTotal(store, sessionId);
    return data;
}

// Legs, orders, total and money formatter stay at their defaults; the test flag makes _receipt
// stop before it would use them.
ReceiptData ReceiptData::testPage(Json settings) {
    ReceiptData data;
    data.session = Json{{"name", "اختبار"}};
    data.settings = std::move(settings);
    data.test = true;
    return data;
}

} // namespace korvanta::printing
