#include "domain/record_indexes.h"

#include "core/record.h"

#include <algorithm>

namespace korvanta {
namespace {

std::string kindOf(const Json& record) { return text(record, "kind"); }

} // namespace

bool RecordIndexes::isRunningLeg(const Json& record) {
    return text(record, "kind") == "leg" && !isDeleted(record) && !has(record, "closed");
}

void RecordIndexes::rebuild(const RecordMap& items) {
    m_byKind.clear();
    m_runningLegs.clear();
    std::size_t position = 0;
    items.forEach([&](const std::string&, const RecordPtr& record) {
        m_byKind[kindOf(*record)].push_back(position);
        if (isRunningLeg(*record))
            m_runningLegs.insert(position);
        ++position;
    });
}

void RecordIndexes::update(std::size_t position, const Json* previous, const Json& current) {
    const std::string kind = kindOf(current);
    if (!previous) {
        // New records always take the next position, so appending keeps the lists sorted.
        m_byKind[kind].push_back(position);
    } else if (const std::string previousKind = kindOf(*previous); previousKind != kind) {
        auto& old = m_byKind[previousKind];
        old.erase(std::lower_bound(old.begin(), old.end(), position));
        auto& now = m_byKind[kind];
        now.insert(std::lower_bound(now.begin(), now.end(), position), position);
    }
    if (isRunningLeg(current))
        m_runningLegs.insert(position);
    else
        m_runningLegs.erase(position);
}

const std::vector<std::size_t>& RecordIndexes::positionsOf(std::string_view kind) const {
    static const std::vector<std::size_t> none;
    const auto it = m_byKind.find(kind);
    return it == m_byKind.end() ? none : it->second;
}

} // namespace korvanta
