// Closing play: finishing one device or the whole session, the customer's hour credit taken when the
// session closes, and the short window in which a finish can be taken back.
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "domain/billing/billing.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

#include <algorithm>
#include <cmath>

namespace korvanta {
namespace {

// Compared in whole seconds with a strict test: 120 seconds after closing can still be undone, 121
// cannot.
constexpr std::int64_t kUndoWindowSeconds = 120;
constexpr std::int64_t kMaxPlayedMinutes = 1'000'000;

std::vector<std::string> idsOf(const std::vector<RecordPtr>& records) {
    std::vector<std::string> ids;
    ids.reserve(records.size());
    for (const RecordPtr& record : records)
        ids.push_back(text(*record, "id"));
    return ids;
}

// The customer whose credit a session uses: the first one not deleted with the session's phone.
std::string customerFor(const ShopStore& store, const Json& session) {
    const std::string phone = text(session, "phone");
    // Without this, a session that has no phone would match the first customer who has none
    // either.
    if (phone.empty())
        return {};
    for (const RecordPtr& customer : store.all(kinds::customer))
        if (text(*customer, "phone") == phone)
            return text(*customer, "id");
    return {};
}

// Credit pays whole played minutes leg by leg in start order, each price cut in proportion to the
// minutes it covers.
void applyCredit(WorkingCopy& records, Json& session, std::vector<std::string> legIds, const std::string& customerId,
                 TimePoint now) {
    // The flag keeps credit from being taken twice for one closing; giveCreditBack removes it so
    // that a later finish can apply credit again.
    if (customerId.empty() || flag(session, "creditApplied"))
        return;
    std::int64_t left = integerOr(*records.find(customerId), "creditMinutes", 0);
    if (left <= 0)
        return;
    // The earliest leg uses up credit first. Legs with equal starts keep their given order.
    std::stable_sort(legIds.begin(), legIds.end(), [&](const std::string& a, const std::string& b) {
        return text(*records.find(a), "start") < text(*records.find(b), "start");
    });
    std::int64_t usedInAll = 0;
    for (const std::string& legId : legIds) {
        if (left < 1)
            break;
        Json& leg = *records.edit(legId);
        // Started minutes count whole: 61 seconds gives (61 + 59) / 60 = 2. The lower bound of 1
        // covers a leg closed in the second it began and keeps the division below from being by
        // zero.
        const std::int64_t played =
            std::clamp<std::int64_t>((elapsedSeconds(leg, now) + 59) / 60, 1, kMaxPlayedMinutes);
        const std::int64_t used = std::min(played, left);
        // A leg with a stored total returns it here, so the price must be read before "total" is
        // overwritten with the reduced one.
        const std::int64_t price = cost(leg, now);
        leg["creditMinutes"] = used;
        leg["totalBeforeCredit"] = price;
        // With a price of 3000, 90 minutes played and 60 of credit, 3000 × 30 / 90 leaves 1000.
        // With 40 played, the leg costs 0 and 20 minutes go on to the next leg.
        leg["total"] = static_cast<std::int64_t>(
            std::round(static_cast<double>(price) * static_cast<double>(played - used) / static_cast<double>(played)));
        left -= used;
        usedInAll += used;
    }
    (*records.edit(customerId))["creditMinutes"] = left;
    // These two fields are what an undo works from: the sum used is the number of minutes it
    // returns to the customer.
    session["creditApplied"] = true;
    session["creditMinutesUsed"] = usedInAll;
}

// Reverses applyCredit. The minutes are added to the customer's present balance instead of
// restoring an old one, so changes made to it since the finish survive.
void giveCreditBack(WorkingCopy& records, Json& session, const std::vector<std::string>& legIds,
                    const std::vector<std::string>& reopened, const std::string& customerId) {
    const std::int64_t used = integerOr(session, "creditMinutesUsed", 0);
    if (used <= 0)
        return;
    if (Json* customer = customerId.empty() ? nullptr : records.edit(customerId))
        (*customer)["creditMinutes"] = integerOr(*customer, "creditMinutes", 0) + used;
    for (const std::string& legId : legIds) {
        // Looked at through find first, so that legs the credit never reached are not opened for
        // editing.
        const Json& seen = *records.find(legId);
        if (!seen.contains("totalBeforeCredit") && !seen.contains("creditMinutes"))
            continue;
        Json& leg = *records.edit(legId);
        const bool isReopened = std::find(reopened.begin(), reopened.end(), legId) != reopened.end();
        // A leg that stays closed gets its full price back, 3000 instead of 1000 in the example
        // above. A reopened leg must stay without a total, because cost() would return it and the
        // price would stop following the clock.
        if (has(leg, "totalBeforeCredit") && !isReopened)
            leg["total"] = leg["totalBeforeCredit"];
        // Left in place, these could make a later undo restore a price from this finish.
        leg.erase("totalBeforeCredit");
        leg.erase("creditMinutes");
    }
    session.erase("creditApplied");
    session.erase("creditMinutesUsed");
}

// A session whose booking cannot be found is passed over, since edit then gives null.
void setBookingStatus(WorkingCopy& records, const Json& session, const char* status) {
    if (Json* booking = records.edit(text(session, "booking")))
        (*booking)["status"] = status;
}

} // namespace

Completion ShopStore::finish(std::string sessionId, std::optional<std::string> legId) {
    // The action text is built first because sessionId and legId are moved into the mutator below.
    // A record that is not found leaves the name empty here; the mutator does the refusing.
    std::string action;
    if (legId) {
        const RecordPtr leg = find(*legId);
        action = "إنهاء جهاز " + (leg ? text(*leg, "deviceName") : std::string());
    } else {
        const RecordPtr session = find(sessionId);
        action = "إنهاء جلسة " + (session ? text(*session, "name") : std::string());
    }
    auto mutator = [this, sessionId = std::move(sessionId), legId = std::move(legId)](WorkingCopy& records) {
        const TimePoint now = m_clock.now();
        const std::string user = text(*currentUser(), "name");
        // The ids come from the store's current records, while the values are read from the
        // working copy, where this change's own edits show.
        const std::vector<std::string> legIds = idsOf(legsOf(sessionId));

        std::vector<std::string> closing;
        for (const std::string& id : legIds)
            if (!has(*records.find(id), "closed") && (!legId || id == *legId))
                closing.push_back(id);
        // Reached when the play is already closed, and also when legId names a leg outside this
        // session, since the search covers this session's legs alone.
        if (closing.empty())
            throw StateError("تم إنهاء الجلسة بالفعل");
        for (const std::string& id : closing) {
            Json& leg = *records.edit(id);
            // Storing the total fixes the price: from here on cost() returns it whatever the clock
            // says. All legs closed here share one instant with the session, and undoFinish finds
            // them by it.
            leg["total"] = cost(leg, now);
            leg["closed"] = stamp(now);
            leg["endedBy"] = user;
        }

        // Reads the working copy, so the legs just closed count as closed. Finishing one of two
        // running devices leaves the session open; finishing the last one closes it even when a
        // legId was given.
        const bool stillRunning = std::any_of(legIds.begin(), legIds.end(),
                                              [&](const std::string& id) { return !has(*records.find(id), "closed"); });
        Json* session = stillRunning ? nullptr : records.edit(sessionId);
        if (!session)
            return;
        (*session)["closed"] = stamp(now);
        (*session)["endedBy"] = user;
        // Credit waits until no leg is running, because its split needs the final minutes and
        // price of each leg.
        applyCredit(records, *session, legIds, customerFor(*this, *session), now);
        setBookingStatus(records, *session, "مكتمل");
    };
    return _mutate("finish", std::move(action), std::move(mutator));
}

// Reopens the session and the legs closed with it, takes the credit back and returns the booking
// to play. The checks run inside the mutator, against the working copy and the clock at that
// moment.
Completion ShopStore::undoFinish(std::string sessionId) {
    const RecordPtr found = find(sessionId);
    std::string action = "استرجاع جلسة " + (found ? text(*found, "name") : std::string());
    return _mutate("undoFinish", std::move(action), [this, sessionId = std::move(sessionId)](WorkingCopy& records) {
        const TimePoint now = m_clock.now();
        const Json* seen = records.find(sessionId);
        if (!seen || !isKind(*seen, kinds::session) || !has(*seen, "closed"))
            throw StateError("يمكن استرجاع الجلسة خلال دقيقتين فقط");
        const TimePoint closedAt = date(text(*seen, "closed"));
        if ((now - closedAt).count() / 1'000'000 > kUndoWindowSeconds)
            throw StateError("يمكن استرجاع الجلسة خلال دقيقتين فقط");
        // Its legs and orders were archived with it: reopening would bring back a bill without them.
        if (isDeleted(*seen))
            throw StateError("لا يمكن استرجاع جلسة مؤرشفة");

        // Only the legs the closing finish stopped run again; legs stopped earlier stay closed. A
        // change of players in the same instant as the finish closed its leg at that instant too:
        // that leg lives on in its successor, which names it in "continuedFrom".
        const std::vector<std::string> legIds = idsOf(legsOf(sessionId));
        std::vector<std::string> continued;
        for (const std::string& id : legIds)
            if (const std::string from = text(*records.find(id), "continuedFrom"); !from.empty())
                continued.push_back(from);
        std::vector<std::string> reopened;
        for (const std::string& id : legIds) {
            const Json& leg = *records.find(id);
            // Equality works because finish stamps the legs and the session from the same reading
            // of the clock.
            if (!has(leg, "closed") || date(text(leg, "closed")) != closedAt ||
                std::find(continued.begin(), continued.end(), id) != continued.end())
                continue;
            const std::optional<TimePoint> end =
                has(leg, "end") ? std::optional<TimePoint>(date(text(leg, "end"))) : std::nullopt;
            // The device may have been taken or booked since the finish; this then throws before
            // the session is reopened. The leg's own id is passed so that it cannot block itself.
            checkAvailability(text(leg, "device"), now, end, {}, id);
            Json& reopening = *records.edit(id);
            // The start stays as it was, so the pause is billed as play: a leg from 18:00,
            // finished at 19:00 and undone at 19:01, counts 61 minutes at that point.
            reopening.erase("total");
            reopening.erase("closed");
            reopening.erase("endedBy");
            reopened.push_back(id);
        }

        Json& session = *records.edit(sessionId);
        // Must follow the loop, which fills reopened: a leg missing from that list would get its
        // old total back and stay at a fixed price.
        giveCreditBack(records, session, legIds, reopened, customerFor(*this, session));
        session.erase("closed");
        session.erase("endedBy");
        // This status is not a pending one, so the booking does not start holding its devices
        // again beside the reopened legs.
        setBookingStatus(records, session, "بدأ اللعب");
    });
}

} // namespace korvanta
