#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "domain/record_map.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvanta {

// Positions of records by kind, of the running legs, the open sessions, the pending bookings, of the
// legs and orders of each session, and of the legs and sessions by the time they were closed, kept
// current by every commit so that these lists, read for every device every second and for every
// day's figures, cost what they hold, not the size of the history.
class RecordIndexes {
public:
    void rebuild(const RecordMap& items);

    // Called for every record a commit wrote: previous is null for a new record.
    void update(std::size_t position, const Json* previous, const Json& current);

    // Positions of every record of the kind, deleted ones included, ascending.
    const std::vector<std::size_t>& positionsOf(std::string_view kind) const;
    const std::set<std::size_t>& runningLegs() const { return m_runningLegs; }
    const std::set<std::size_t>& openSessions() const { return m_openSessions; }
    const std::set<std::size_t>& pendingBookings() const { return m_pendingBookings; }
    // Positions of the legs or the sessions (kind) not archived whose "closed" falls in [from, to),
    // ascending. A closing time that is not a time is never in a span.
    std::vector<std::size_t> closedBetween(std::string_view kind, TimePoint from, TimePoint to) const;
    // Positions of the legs and orders whose "group" is the session id, deleted ones included, ascending.
    const std::vector<std::size_t>& positionsInGroup(std::string_view sessionId) const;

    static bool isRunningLeg(const Json& record);
    static bool isOpenSession(const Json& record);
    static bool isPendingBooking(const Json& record);

private:
    using ClosingTimes = std::multimap<TimePoint, std::size_t>;
    const ClosingTimes* closingTimesOf(std::string_view kind) const;
    ClosingTimes* closingTimesOf(std::string_view kind);
    void indexClosing(std::size_t position, const Json& record);
    void unindexClosing(std::size_t position, const Json& record);

    std::unordered_map<std::string, std::vector<std::size_t>, TransparentStringHash, std::equal_to<>> m_byKind;
    std::set<std::size_t> m_runningLegs;
    std::set<std::size_t> m_openSessions;
    std::set<std::size_t> m_pendingBookings;
    ClosingTimes m_closedLegs;
    ClosingTimes m_closedSessions;
    std::unordered_map<std::string, std::vector<std::size_t>, TransparentStringHash, std::equal_to<>> m_byGroup;
};

} // namespace korvanta
