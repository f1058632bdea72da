#include "domain/reports/history_lists.h"

#include "core/record.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

#include <algorithm>

namespace korvanta {
namespace {

// Stamps are uniform UTC texts, so their text order is their time order; equal stamps keep store order.
std::vector<RecordPtr> latestFirst(std::vector<RecordPtr> records, std::string_view key) {
    std::stable_sort(records.begin(), records.end(),
                     [key](const RecordPtr& a, const RecordPtr& b) { return textView(*a, key) > textView(*b, key); });
    return records;
}

} // namespace

std::vector<RecordPtr> sessionsClosedOn(const ShopStore& store, LocalDate day) {
    return latestFirst(store.closedBetween(kinds::session, localTimeOn(day), localTimeOn(day, 24)), "closed");
}

std::vector<RecordPtr> activityNewestFirst(const ShopStore& store) {
    return latestFirst(store.all(kinds::activity), "at");
}

} // namespace korvanta
