/*
 * Writes a store's records out as snapshot text and reads such text back through
 * readSnapshotDocument.
 */
#include "domain/accounts/snapshot.h"

#include "core/stamp.h"
#include "domain/backup/backup_document.h"
#include "domain/shop_store.h"

namespace korvanta {

std::string encodeSnapshot(const RecordMap& items, TimePoint createdAt) {
    std::string text = R"({"format":"korvanta","version":1,"createdAt":")" + stamp(createdAt) + R"(","items":{)";
    // A comma goes before each record but the first, so two records give {a,b} and an empty map
    // gives {}.
    bool first = true;
    items.forEach([&](const std::string& id, const RecordPtr& record) {
        if (!first)
            text += ',';
        first = false;
        // Dumping the id as a JSON value quotes and escapes it.
        text += Json(id).dump();
        text += ':';
        text += record->dump();
    });
    text += "}}";
    return text;
}

std::shared_ptr<RecordMap> decodeSnapshotItems(std::string_view text) {
    const auto document = readSnapshotDocument(text);
    return document ? document->items : nullptr;
}

std::string synchronizationData(const ShopStore& store) {
    return encodeSnapshot(*store.items(), store.clock().now());
}

} // namespace korvanta
