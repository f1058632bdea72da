#include "domain/backup/backup_document.h"

#include "core/format_error.h"
#include "core/json_depth.h"
#include "core/json_reader.h"

#include <iterator>
#include <string>
#include <utility>

namespace korvanta {
namespace {

// The top-level members a snapshot document is read for; the others are checked and dropped.
bool isKeptMember(std::string_view name) {
    return name == "items" || name == "format" || name == "version" || name == "createdAt";
}

// Steps through a document's punctuation, handing every name and value to the quick reader.
class DocumentWalk {
public:
    explicit DocumentWalk(std::string_view text) : m_text(text) {}

    // Takes c, after any white space, if it comes next.
    bool take(char c) {
        skipSpace();
        if (m_at == m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    // A member's name and the colon after it.
    bool readName(std::string& name) {
        Json read;
        if (!readJsonValueQuickly(m_text, m_at, read) || !read.is_string())
            return false;
        name = std::move(read.get_ref<std::string&>());
        return take(':');
    }

    bool readValue(Json& value) { return readJsonValueQuickly(m_text, m_at, value); }

    bool atEnd() {
        skipSpace();
        return m_at == m_text.size();
    }

private:
    void skipSpace() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' || m_text[m_at] == '\t'))
            ++m_at;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

} // namespace

// A year of trade is tens of megabytes of records, and the general parser takes most of a restore
// to read them. This reads a document of the shape backups have one record at a time.
std::unique_ptr<SnapshotDocument> readSnapshotDocumentQuickly(std::string_view text) {
    DocumentWalk walk(text);
    auto document = std::make_unique<SnapshotDocument>();
    document->header = Json::object();
    if (!walk.take('{'))
        return nullptr;
    if (!walk.take('}')) {
        do {
            std::string name;
            if (!walk.readName(name))
                return nullptr;
            if (isKeptMember(name) && document->header.contains(name))
                return nullptr;
            if (name != "items") {
                Json value;
                if (!walk.readValue(value))
                    return nullptr;
                if (isKeptMember(name))
                    document->header[name] = std::move(value);
                continue;
            }
            if (!walk.take('{'))
                return nullptr;
            auto items = std::make_shared<RecordMap>();
            if (!walk.take('}')) {
                do {
                    std::string id;
                    Json record;
                    if (!walk.readName(id) || !walk.readValue(record))
                        return nullptr;
                    items->set(id, std::make_shared<const Json>(std::move(record)));
                } while (walk.take(','));
                if (!walk.take('}'))
                    return nullptr;
            }
            document->header["items"] = Json::object();
            document->items = std::move(items);
        } while (walk.take(','));
        if (!walk.take('}'))
            return nullptr;
    }
    if (!walk.atEnd())
        return nullptr;
    return document;
}

std::unique_ptr<SnapshotDocument> readSnapshotDocument(std::string_view text) {
    if (auto document = readSnapshotDocumentQuickly(text))
        return document;
    return readSnapshotDocumentGenerally(text);
}

std::unique_ptr<SnapshotDocument> readSnapshotDocumentGenerally(std::string_view text) {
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
                    recordId = parsed.get<std::string>();
                } else if (event == Event::object_end || event == Event::array_end || event == Event::value) {
                    items->set(recordId, std::make_shared<const Json>(std::move(parsed)));
                    return false;
                }
            }
            return true;
        },
        /*allow_exceptions=*/false);
    Json& header = document->header;
    if (header.is_discarded())
        return nullptr;
    // The parser leaves a discarded placeholder for some of the values it was told to drop.
    if (header.is_object())
        for (auto it = header.begin(); it != header.end();)
            it = it->is_discarded() ? header.erase(it) : std::next(it);
    const auto member = header.is_object() ? header.find("items") : header.end();
    if (sawItems && member != header.end() && member->is_object()) {
        document->items = std::move(items);
        // The parser leaves a discarded placeholder for every record that is not an object.
        *member = Json::object();
    }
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
