#pragma once

#include "core/json.h"
#include "domain/record_indexes.h"
#include "domain/record_map.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvanta {

// What a change's mutator edits: behaves as a private copy of every record (lookup by id,
// iteration in store order, new records appended at the end), but a record is cloned only when
// the mutator first writes it. Nothing the mutator does is visible to the store until the
// change commits, and a refused change simply drops the copy.
class WorkingCopy {
public:
    WorkingCopy(const RecordMap& committed, const RecordIndexes& indexes);

    // The record as this change sees it, or null when there is none. Deleted records are found.
    const Json* find(std::string_view id) const;
    bool contains(std::string_view id) const { return find(id) != nullptr; }

    // The record made writable for this change, or null when there is none.
    Json* edit(std::string_view id);

    // Stores the record under id, replacing any record there; a new id goes to the end.
    Json& put(std::string_view id, Json record);

    // visit(id, record) for every record in store order, deleted ones included.
    template <typename Visit> void forEach(Visit&& visit) const {
        for (std::size_t position = 0; position < m_committed.size(); ++position) {
            const std::string& id = m_committed.idAt(position);
            const Json* written = writtenRecord(id);
            visit(id, written ? *written : *m_committed.recordAt(position));
        }
        for (const std::string& id : m_added)
            visit(id, *m_written.find(id)->second.record);
    }

    // Every record whose "kind" is kind, deleted ones included, in store order.
    std::vector<const Json*> ofKind(std::string_view kind) const;

    std::size_t size() const { return m_committed.size() + m_added.size(); }

    // For the pipeline: every record the change wrote, in store order.
    struct Written {
        const std::string* id;
        std::optional<std::size_t> committedPosition;
        Json* record;
    };
    std::vector<Written> written();

private:
    struct Slot {
        std::optional<std::size_t> committedPosition;
        std::unique_ptr<Json> record;
    };
    const Json* writtenRecord(std::string_view id) const;

    const RecordMap& m_committed;
    const RecordIndexes& m_indexes;
    std::unordered_map<std::string, Slot, TransparentStringHash, std::equal_to<>> m_written;
    std::vector<std::string> m_added;
};

} // namespace korvanta
