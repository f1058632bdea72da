/*
 * Sorts record positions into lists by kind, state, session and closing time, so that readers need
 * not walk all records. One pass of rebuild fills the indexes from scratch; after that update
 * moves a single position by comparing the record before and after a write. The lists hold
 * positions, not records, so they stay right only while a record keeps its position and each write
 * is reported with its true previous version. Both paths use the same tests for running, open and
 * pending, and so agree on what belongs where.
 */
#include "domain/record_indexes.h"

#include "core/record.h"
#include "core/stamp.h"
#include "domain/billing/availability.h"
#include "domain/record_kinds.h"

#include <algorithm>
#include <utility>

namespace korvanta {
namespace {

// The view points into the record and must not outlive it.
std::string_view kindOf(const Json& record) {
    return textView(record, "kind");
}

// A "closed" text that is not a time gives nothing here, yet its presence still ends the leg or
// session in the tests below.
std::optional<TimePoint> closedAt(const Json& record) {
    return has(record, "closed") ? tryDate(textView(record, "closed")) : std::nullopt;
}

// Only legs and orders belong to a session by their "group".
std::string_view groupOf(const Json& record) {
    const std::string_view kind = kindOf(record);
    return kind == "leg" || kind == "order" ? textView(record, "group") : std::string_view();
}

// Looks up by view first, so a string is built only for a new key. It adds an empty list when the
// key is missing, which is why the const readers do their own find.
template <typename Map> std::vector<std::size_t>& listFor(Map& map, std::string_view key) {
    if (const auto it = map.find(key); it != map.end())
        return it->second;
    return map.emplace(std::string(key), std::vector<std::size_t>()).first->second;
}

// Does nothing when the position is already there, so update can call it on each write. Into 2, 5,
// 9, position 7 goes before 9 and position 5 changes nothing.
void insertSorted(std::vector<std::size_t>& positions, std::size_t position) {
    const auto at = std::lower_bound(positions.begin(), positions.end(), position);
    if (at == positions.end() || *at != position)
        positions.insert(at, position);
}

void eraseSorted(std::vector<std::size_t>& positions, std::size_t position) {
    const auto at = std::lower_bound(positions.begin(), positions.end(), position);
    if (at != positions.end() && *at == position)
        positions.erase(at);
}

} // namespace

bool RecordIndexes::isRunningLeg(const Json& record) {
    return isKind(record, kinds::leg) && !isDeleted(record) && !has(record, "closed");
}

bool RecordIndexes::isOpenSession(const Json& record) {
    return isKind(record, kinds::session) && !isDeleted(record) && !has(record, "closed");
}

bool RecordIndexes::isPendingBooking(const Json& record) {
    return isKind(record, kinds::booking) && !isDeleted(record) && isPending(record);
}

// Positions are counted from 0 in the order of forEach, and update must be given positions from
// that same order.
void RecordIndexes::rebuild(const RecordMap& items) {
    m_byKind.clear();
    m_runningLegs.clear();
    m_openSessions.clear();
    m_pendingBookings.clear();
    m_closedLegs.clear();
    m_closedSessions.clear();
    m_byGroup.clear();
    std::size_t position = 0;
    // A year of trade is mostly activity records: read each record's kind once and look further
    // only into the kinds that have more indexes.
    std::string_view lastKind;
    std::vector<std::size_t>* lastList = nullptr;
    items.forEach([&](const std::string&, const RecordPtr& record) {
        const std::string_view kind = kindOf(*record);
        // The null test makes the first record look up its list even if its kind is empty, as
        // lastKind is at the start. lastList stays valid while m_byKind grows, because an
        // unordered_map does not move its elements.
        if (!lastList || kind != lastKind) {
            lastList = &listFor(m_byKind, kind);
            lastKind = kind;
        }
        lastList->push_back(position);
        // Positions only grow during the pass, so the end of the set is the right hint and each
        // insert is cheap.
        if (kind == "leg" && isRunningLeg(*record))
            m_runningLegs.insert(m_runningLegs.end(), position);
        else if (kind == "session" && isOpenSession(*record))
            m_openSessions.insert(m_openSessions.end(), position);
        else if (kind == "booking" && isPendingBooking(*record))
            m_pendingBookings.insert(m_pendingBookings.end(), position);
        if (kind == "leg" || kind == "session")
            indexClosing(position, *record);
        if (kind == "leg" || kind == "order")
            if (const std::string_view group = textView(*record, "group"); !group.empty())
                listFor(m_byGroup, group).push_back(position);
        // Counts every record, also those in no further index, or later positions would shift.
        ++position;
    });
}

void RecordIndexes::update(std::size_t position, const Json* previous, const Json& current) {
    const std::string_view kind = kindOf(current);
    if (!previous) {
        // New records always take the next position, so appending keeps the lists sorted.
        listFor(m_byKind, kind).push_back(position);
    } else if (const std::string_view previousKind = kindOf(*previous); previousKind != kind) {
        // Only when the kind differs does the position change lists. It must be in the old list,
        // since the erase takes whatever lower_bound finds.
        auto& old = listFor(m_byKind, previousKind);
        old.erase(std::lower_bound(old.begin(), old.end(), position));
        auto& now = listFor(m_byKind, kind);
        now.insert(std::lower_bound(now.begin(), now.end(), position), position);
    }
    // Inserting twice or erasing an absent position does nothing in a set, so the current record
    // alone decides and the previous one is not needed.
    if (isRunningLeg(current))
        m_runningLegs.insert(position);
    else
        m_runningLegs.erase(position);
    if (isOpenSession(current))
        m_openSessions.insert(position);
    else
        m_openSessions.erase(position);
    if (isPendingBooking(current))
        m_pendingBookings.insert(position);
    else
        m_pendingBookings.erase(position);
    // The old entry goes first, because a multimap would keep both: a leg whose closing moves from
    // 10:00 to 10:05 would otherwise be found under both times.
    if (previous)
        unindexClosing(position, *previous);
    indexClosing(position, current);

    const std::string_view group = groupOf(current);
    const std::string_view previousGroup = previous ? groupOf(*previous) : std::string_view();
    // An order moved to another session leaves the old list here and enters the new one below.
    if (group != previousGroup && !previousGroup.empty())
        eraseSorted(listFor(m_byGroup, previousGroup), position);
    if (!group.empty())
        insertSorted(listFor(m_byGroup, group), position);
}

// Null means the kind has no closing index, and callers then have nothing to do.
const RecordIndexes::ClosingTimes* RecordIndexes::closingTimesOf(std::string_view kind) const {
    if (kind == "leg")
        return &m_closedLegs;
    if (kind == "session")
        return &m_closedSessions;
    return nullptr;
}

RecordIndexes::ClosingTimes* RecordIndexes::closingTimesOf(std::string_view kind) {
    // The cast is sound because this overload runs on a non-const object and the pointer leads to
    // its own member.
    return const_cast<ClosingTimes*>(std::as_const(*this).closingTimesOf(kind));
}

void RecordIndexes::indexClosing(std::size_t position, const Json& record) {
    ClosingTimes* times = closingTimesOf(kindOf(record));
    if (!times || isDeleted(record))
        return;
    if (const std::optional<TimePoint> closed = closedAt(record))
        times->emplace(*closed, position);
}

// Needs the record as it was before the write, since its old closing time is the key. It skips the
// same records as indexClosing, so it looks only for entries that were made.
void RecordIndexes::unindexClosing(std::size_t position, const Json& record) {
    ClosingTimes* times = closingTimesOf(kindOf(record));
    if (!times || isDeleted(record))
        return;
    const std::optional<TimePoint> closed = closedAt(record);
    if (!closed)
        return;
    // Several records may close at the same moment, so the position picks the right one among
    // equal times.
    const auto [first, last] = times->equal_range(*closed);
    for (auto it = first; it != last; ++it)
        if (it->second == position) {
            times->erase(it);
            // The erased iterator can no longer be advanced, so the loop must end here.
            return;
        }
}

std::vector<std::size_t> RecordIndexes::closedBetween(std::string_view kind, TimePoint from, TimePoint to) const {
    std::vector<std::size_t> positions;
    const ClosingTimes* times = closingTimesOf(kind);
    // With from after to, the walk below would start beyond its end and never meet it.
    if (!times || !(from < to))
        return positions;
    // Taking lower_bound for both ends leaves out to itself: a leg closed at 11:00 is not in 10:00
    // to 11:00 but in the span starting at 11:00, so adjoining spans count it once.
    for (auto it = times->lower_bound(from), end = times->lower_bound(to); it != end; ++it)
        positions.push_back(it->second);
    // The walk goes by time: position 7 closed at 10:00 and position 3 at 10:30 come as 7, 3 and
    // are returned as 3, 7.
    std::sort(positions.begin(), positions.end());
    return positions;
}

// Returns the live list, or a shared empty one for an unknown kind. A later update or rebuild
// changes it, so copy it to keep it across a commit.
const std::vector<std::size_t>& RecordIndexes::positionsOf(std::string_view kind) const {
    static const std::vector<std::size_t> none;
    const auto it = m_byKind.find(kind);
    return it == m_byKind.end() ? none : it->second;
}

// A session without legs or orders gives an empty list, whether it never had any or they all moved
// away.
const std::vector<std::size_t>& RecordIndexes::positionsInGroup(std::string_view sessionId) const {
    static const std::vector<std::size_t> none;
    const auto it = m_byGroup.find(sessionId);
    return it == m_byGroup.end() ? none : it->second;
}

} // namespace korvanta
