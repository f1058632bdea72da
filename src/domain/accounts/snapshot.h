#pragma once

#include "core/clock.h"
#include "domain/record_map.h"

#include <memory>
#include <string>
#include <string_view>

namespace korvanta {

// The snapshot document: every entity record of one shop as one compact JSON text,
// {"format":"korvanta","version":1,"createdAt":<stamp>,"items":{<id>:<record>,...}}, records in
// store order and untouched (deleted ones included), non-ASCII characters written as themselves.
// Backups, restore safety copies and parked shop accounts all hold this text.
std::string encodeSnapshot(const RecordMap& items, TimePoint createdAt);

// The records of a snapshot document in document order, or null when the text is not JSON or
// has no "items" object. Records are not checked here (see validateRecords). Linear in the size
// of the text, however many records it holds.
std::shared_ptr<RecordMap> decodeSnapshotItems(std::string_view text);

class ShopStore;

// The snapshot document of the store's live records, now.
std::string synchronizationData(const ShopStore& store);

} // namespace korvanta
