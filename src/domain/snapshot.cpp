/*
 * Writes a record map as one JSON document and reads such a document back into a map. Both
 * directions handle one record at a time: encoding appends each record's text to a string, and
 * decoding moves each record out during the parse through a callback. The decoder yields null
 * rather than a partly filled map when the text is not usable.
 */
#include "domain/snapshot.h"

#include "core/stamp.h"

namespace korvanta {

std::string encodeSnapshot(const RecordMap& items, TimePoint createdAt) {
    std::string text = R"({"format":"korvanta","version":1,"createdAt":")" + stamp(createdAt) + R"(","items":{)";
    bool first = true;
    items.forEach([&](const std::string& id, const RecordPtr& record) {
        if (!first)
            text += ',';
        first = false;
        // Dumping the id as JSON adds the quotes and escapes, so an id containing a quote still
        // gives a valid key.
        text += Json(id).dump();
        text += ':';
        text += record->dump();
    });
    text += "}}";
    return text;
}

std::shared_ptr<RecordMap> decodeSnapshotItems(std::string_view text) {
    // A parse into one ordered object would cost time quadratic in the number of records, so each
    // record is taken out of the tree as soon as it is complete.
    using Event = Json::parse_event_t;
    auto items = std::make_shared<RecordMap>();
    std::string topKey;
    std::string recordId;
    bool insideItems = false;
    bool sawItems = false;
    const Json document = Json::parse(
        text,
        [&](int depth, Event event, Json& parsed) {
            // Depth 1 covers the keys and values of the top object, depth 2 the ids and records
            // inside "items". In {"items":{"a":{"x":1}}}, "items" arrives at depth 1, "a" and its
            // finished record at depth 2, and "x" at depth 3, where it is left to the parser.
            if (depth == 1 && event == Event::key) {
                topKey = parsed.get<std::string>();
            } else if (depth == 1 && event == Event::object_start && topKey == "items") {
                insideItems = sawItems = true;
            } else if (depth == 1 &&
                       (event == Event::object_end || event == Event::array_end || event == Event::value)) {
                // A finished top-level value ends the section, so depth 2 entries of other objects
                // are not taken for records.
                insideItems = false;
            } else if (depth == 2 && insideItems) {
                if (event == Event::key) {
                    recordId = parsed.get<std::string>();
                } else if (event == Event::object_end || event == Event::array_end || event == Event::value) {
                    items->set(recordId, std::make_shared<const Json>(std::move(parsed)));
                    // The record has been moved into items; false makes the parser drop the
                    // emptied node instead of collecting it in the document.
                    return false;
                }
            }
            return true;
        },
        /*allow_exceptions=*/false);
    // A syntax error may come after some records were already collected, so the map is discarded
    // as a whole. An empty "items" object is accepted and gives an empty map.
    if (document.is_discarded() || !document.is_object() || !sawItems)
        return nullptr;
    return items;
}

} // namespace korvanta
