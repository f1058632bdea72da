#pragma once

#include "core/json.h"
#include "domain/record_map.h"

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvanta {

// Positions of records by kind, of the running legs, of the pending bookings and of the legs and
// orders of each session, kept current by every commit so that these lists, read for every device
// every second, cost what they hold, not the size of the history.
class RecordIndexes {
public:
    void rebuild(const RecordMap& items);

    // Called for every record a commit wrote: previous is null for a new record.
    void update(std::size_t position, const Json* previous, const Json& current);

    // Positions of every record of the kind, deleted ones included, ascending.
    const std::vector<std::size_t>& positionsOf(std::string_view kind) const;
    const std::set<std::size_t>& runningLegs() const { return m_runningLegs; }
    const std::set<std::size_t>& pendingBookings() const { return m_pendingBookings; }
    // Positions of the legs and orders whose "group" is the session id, deleted ones included, ascending.
    const std::vector<std::size_t>& positionsInGroup(std::string_view sessionId) const;

    static bool isRunningLeg(const Json& record);
    static bool isPendingBooking(const Json& record);

private:
    std::unordered_map<std::string, std::vector<std::size_t>, TransparentStringHash, std::equal_to<>> m_byKind;
    std::set<std::size_t> m_runningLegs;
    std::set<std::size_t> m_pendingBookings;
    std::unordered_map<std::string, std::vector<std::size_t>, TransparentStringHash, std::equal_to<>> m_byGroup;
};

} // namespace korvanta
