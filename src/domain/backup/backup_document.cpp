/*
 * Parses snapshot text with callbacks that drop or move out each part once it is seen, so a large
 * backup never stands in memory as one full tree. One function collects the records and a small
 * header, the other keeps just enough to recognise a plain snapshot. Both check the nesting before
 * parsing, and parse without exceptions, so a syntax error shows up as a discarded result.
 */
#include "domain/backup/backup_document.h"

#include "core/format_error.h"
#include "core/json_depth.h"

namespace korvanta {

std::unique_ptr<SnapshotDocument> readSnapshotDocument(std::string_view text) {
    // The general parser would exhaust the stack on a document nested deep enough.
    if (!nestsWithin(text))
        return nullptr;
    using Event = Json::parse_event_t;
    auto document = std::make_unique<SnapshotDocument>();
    auto items = std::make_shared<RecordMap>();
    std::string topKey;
    std::string recordId;
    bool insideItems = false;
    bool sawItems = false;
    document->header = Json::parse(
        text,
        [&](int depth, Event event, Json& parsed) {
            // The root's own keys arrive at depth 1, and the events of their values follow, so
            // topKey names the member being read.
            if (depth == 1 && event == Event::key) {
                topKey = parsed.get<std::string>();
            } else if (depth == 1 && topKey != "items" && topKey != "format" && topKey != "version" &&
                       topKey != "createdAt") {
                return false; // members nobody reads are not kept
            } else if (depth == 1 && event == Event::object_start && topKey == "items") {
                insideItems = sawItems = true;
                items = std::make_shared<RecordMap>(); // a repeated member replaces the first, as in a map
            } else if (depth == 1 &&
                       (event == Event::object_end || event == Event::array_end || event == Event::value)) {
                insideItems = false;
            } else if (depth == 2 && insideItems) {
                if (event == Event::key) {
                    // Keys inside a record come at depth 3 or more and leave recordId alone, so it
                    // still holds the right id when the record completes.
                    recordId = parsed.get<std::string>();
                } else if (event == Event::object_end || event == Event::array_end || event == Event::value) {
                    // The value may be moved from because returning false removes it from the
                    // tree.
                    items->set(recordId, std::make_shared<const Json>(std::move(parsed)));
                    return false;
                }
            }
            return true;
        },
        /*allow_exceptions=*/false);
    if (document->header.is_discarded())
        return nullptr;
    // The last of repeated members wins in the header. With "items" first an object and then 5,
    // sawItems is true but the member is a number, so the records collected are not handed over.
    const auto member = document->header.is_object() ? document->header.find("items") : document->header.end();
    if (sawItems && member != document->header.end() && member->is_object())
        document->items = std::move(items);
    return document;
}

bool isPlainSnapshot(std::string_view text) {
    if (!nestsWithin(text))
        throw FormatError(std::string(kBadBackupFile));
    // Only the top-level "format" is kept; everything else is dropped as soon as it is parsed.
    using Event = Json::parse_event_t;
    std::string topKey;
    const Json top = Json::parse(
        text,
        [&](int depth, Event event, Json& parsed) {
            // Depth 0 is the root itself; refusing it would drop the whole document.
            if (depth == 0)
                return true;
            if (depth == 1 && event == Event::key) {
                topKey = parsed.get<std::string>();
                return true;
            }
            return depth == 1 && event == Event::value && topKey == "format";
        },
        /*allow_exceptions=*/false);
    if (top.is_discarded())
        throw FormatError(std::string(kBackupNotJson));
    // A bare array or number is valid JSON, so it answers false instead of throwing.
    if (!top.is_object())
        return false;
    const auto format = top.find("format");
    return format != top.end() && *format == "korvanta";
}

} // namespace korvanta
