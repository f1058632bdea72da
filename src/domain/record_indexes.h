#pragma once

#include "core/json.h"
#include "domain/record_map.h"

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvanta {

// Positions of records by kind, and of the running legs, kept current by every commit so that
// listing one kind or the running legs costs what the list holds, not the size of the history.
class RecordIndexes {
public:
    void rebuild(const RecordMap& items);

    // Called for every record a commit wrote: previous is null for a new record.
    void update(std::size_t position, const Json* previous, const Json& current);

    // Positions of every record of the kind, deleted ones included, ascending.
    const std::vector<std::size_t>& positionsOf(std::string_view kind) const;
    const std::set<std::size_t>& runningLegs() const { return m_runningLegs; }

    static bool isRunningLeg(const Json& record);

private:
    std::unordered_map<std::string, std::vector<std::size_t>, TransparentStringHash, std::equal_to<>> m_byKind;
    std::set<std::size_t> m_runningLegs;
};

} // namespace korvanta
