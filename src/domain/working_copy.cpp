/*
 * Layers a change's edits over the committed records without altering them. Reads look in
 * m_written first and then in the committed map; the first write to an id creates a slot there,
 * holding a clone or the new record. m_added keeps the order of ids that the committed map lacks,
 * and together with the committed positions it gives the order in which ofKind and written list
 * their results. The committed map and the indexes are held by reference and must outlive the
 * copy.
 */
#include "domain/working_copy.h"

#include "core/record.h"
#include "domain/record_kinds.h"

#include <algorithm>

namespace korvanta {

WorkingCopy::WorkingCopy(const RecordMap& committed, const RecordIndexes& indexes)
    : m_committed(committed), m_indexes(indexes) {}

const Json* WorkingCopy::writtenRecord(std::string_view id) const {
    const auto it = m_written.find(id);
    return it == m_written.end() ? nullptr : it->second.record.get();
}

const Json* WorkingCopy::find(std::string_view id) const {
    if (const Json* written = writtenRecord(id))
        return written;
    const RecordPtr committed = m_committed.find(id);
    // The raw pointer stays usable after the local RecordPtr is gone because the committed map
    // holds the record too.
    return committed.get();
}

Json* WorkingCopy::edit(std::string_view id) {
    // A second edit returns the same clone, so earlier changes are kept.
    if (const auto it = m_written.find(id); it != m_written.end())
        return it->second.record.get();
    const auto position = m_committed.positionOf(id);
    if (!position)
        return nullptr;
    Slot slot{position, std::make_unique<Json>(*m_committed.recordAt(*position))};
    return m_written.emplace(std::string(id), std::move(slot)).first->second.record.get();
}

Json& WorkingCopy::put(std::string_view id, Json record) {
    // Assigning into the existing slot keeps pointers from earlier edit or put calls valid, and
    // stops a new id from entering m_added twice.
    if (const auto it = m_written.find(id); it != m_written.end()) {
        *it->second.record = std::move(record);
        return *it->second.record;
    }
    const auto position = m_committed.positionOf(id);
    // An id already in the committed map keeps its position even though its record is replaced.
    if (!position)
        m_added.emplace_back(id);
    Slot slot{position, std::make_unique<Json>(std::move(record))};
    return *m_written.emplace(std::string(id), std::move(slot)).first->second.record;
}

std::vector<const Json*> WorkingCopy::ofKind(std::string_view kind) const {
    std::vector<std::pair<std::size_t, const Json*>> found;
    for (const std::size_t position : m_indexes.positionsOf(kind)) {
        // The index describes the committed state, so the record is looked up again through find;
        // one whose kind this change altered is then left out.
        const Json* record = find(m_committed.idAt(position));
        if (isKind(*record, kind))
            found.emplace_back(position, record);
    }
    // Records this change wrote may have been given the kind, or be new.
    for (const auto& [id, slot] : m_written) {
        if (!isKind(*slot.record, kind))
            continue;
        if (!slot.committedPosition) {
            // New records sort behind the committed ones: with 5 committed records, the second
            // added id gets 5 + 1 = 6.
            const auto order = std::find(m_added.begin(), m_added.end(), id) - m_added.begin();
            found.emplace_back(m_committed.size() + static_cast<std::size_t>(order), slot.record.get());
        } else if (!isKind(*m_committed.recordAt(*slot.committedPosition), kind)) {
            // Reached when the change gave a committed record this kind. One that had the kind
            // before was already found through the index, and adding it here would list it twice.
            found.emplace_back(*slot.committedPosition, slot.record.get());
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Json*> records;
    records.reserve(found.size());
    for (const auto& entry : found)
        records.push_back(entry.second);
    return records;
}

std::vector<WorkingCopy::Written> WorkingCopy::written() {
    std::vector<Written> result;
    result.reserve(m_written.size());
    // The hash map has no useful order, so committed records are sorted by position below and new
    // ones follow from m_added. The ids and records returned point into this copy and are valid
    // only while it lives.
    for (auto& [id, slot] : m_written)
        if (slot.committedPosition)
            result.push_back({&id, slot.committedPosition, slot.record.get()});
    std::sort(result.begin(), result.end(),
              [](const Written& a, const Written& b) { return *a.committedPosition < *b.committedPosition; });
    for (const std::string& id : m_added)
        result.push_back({&id, std::nullopt, m_written.find(id)->second.record.get()});
    return result;
}

} // namespace korvanta
