#pragma once

#include "core/json.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {
class ShopStore;
}

namespace korvanta::printing {

// Everything a receipt shows, gathered before it is laid out, so that composing it needs no
// store. The total is the session's own total, never a sum of the printed lines: a leg still
// running prints 0 but its cost so far is in the total.
struct ReceiptData {
    Json session = Json::object();
    std::vector<Json> legs;   // not deleted, in store order
    std::vector<Json> orders; // cancelled ones included; the receipt leaves them out
    std::function<std::string(std::int64_t)> money;
    Json settings = Json::object();
    std::int64_t total = 0;
    bool test = false;

    // The session's receipt as the store sees it now. The money formatter refers to the store,
    // which has to outlive the data.
    static ReceiptData fromStore(const ShopStore& store, std::string_view sessionId);
    // The page printed when a printer is set up: customer "اختبار", nothing on the bill.
    static ReceiptData testPage(Json settings);
};

} // namespace korvanta::printing
