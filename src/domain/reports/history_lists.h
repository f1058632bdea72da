#pragma once

#include "core/json.h"
#include "core/local_day.h"

#include <vector>

namespace korvanta {

class ShopStore;

// The lists of the history and activity pages, in the order they are read: the latest first.
// Archived records are never listed.

// Sessions whose bill closed on the local date, the latest closed first.
std::vector<RecordPtr> sessionsClosedOn(const ShopStore& store, LocalDate day);

// Every activity record, the newest first.
std::vector<RecordPtr> activityNewestFirst(const ShopStore& store);

} // namespace korvanta
