// Finished sessions after the fact: correcting a leg's recorded times and amount, and archiving a
// whole session out of the reports. Nothing is removed; a correction keeps every former version of
// the leg in its "corrections" chain and archiving only marks the records.
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "core/unicode_text.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"

namespace korvanta {
namespace {

constexpr std::string_view kCorrectionRefused = "أدخل أوقاتًا ومبلغًا صحيحًا وسبب التصحيح لجلسة منتهية";
constexpr std::string_view kArchiveRefused = "الجلسة يجب أن تكون منتهية مع سبب واضح";
constexpr std::size_t kMinimumReason = 4;

// Counts characters rather than bytes, since an Arabic letter takes more than one byte in UTF-8.
// The caller trims first, so padding cannot make up the length.
bool clearReason(const std::string& trimmed) {
    return characterCount(trimmed) >= kMinimumReason;
}

} // namespace

Completion ShopStore::correctHistory(std::string legId, TimePoint start, TimePoint end, std::int64_t amount,
                                     std::string reason) {
    const RecordPtr found = find(legId);
    // This lookup only words the activity entry, and a missing leg just leaves the name blank. It
    // has to come before the lambda below, which moves legId and reason away.
    std::string action = "تصحيح جلسة " + (found ? text(*found, "deviceName") : std::string()) + ": " + reason;
    auto mutator = [this, legId = std::move(legId), start, end, amount,
                    reason = std::move(reason)](WorkingCopy& records) {
        // The checks run inside the mutator, not at the call, because queued changes ahead of this
        // one may alter the leg or its session.
        const TimePoint now = m_clock.now();
        const std::string trimmed = trimBlanks(reason);
        const Json* leg = records.find(legId);
        const bool finishedLeg = leg && isKind(*leg, kinds::leg) && has(*leg, "closed");
        // A null session stands for several refusals at once: no such leg, a record of another
        // kind, a leg still running, or a group that finds nothing.
        const Json* session = finishedLeg ? records.find(text(*leg, "group")) : nullptr;
        // The session must be closed as well as the leg. A zero length, a zero amount and an end
        // equal to now are accepted; an end in the future is not.
        if (!session || !has(*session, "closed") || end < start || end > now || amount < 0 || !clearReason(trimmed))
            throw StateError(std::string(kCorrectionRefused));

        Json& corrected = *records.edit(legId);
        Json before = corrected;
        // The copy leaves out its own chain, otherwise each correction would nest all the earlier
        // ones inside it and the record would keep multiplying.
        before.erase("corrections");
        Json corrections = corrected.contains("corrections") && corrected["corrections"].is_array()
                               ? corrected["corrections"]
                               : Json::array();
        // Entries stay flat, oldest first. A total of 5000 corrected to 4000 and then to 4500 ends
        // as 4500, with former totals 5000 and 4000 in the chain.
        corrections.push_back(Json{{"before", std::move(before)},
                                   {"reason", trimmed},
                                   {"actor", text(*currentUser(), "name")},
                                   {"at", stamp(now)}});
        // Overwritten only now that the former values are in the chain.
        corrected["start"] = stamp(start);
        corrected["closed"] = stamp(end);
        corrected["total"] = amount;
        corrected["corrections"] = std::move(corrections);
    };
    return _mutate("history", std::move(action), std::move(mutator));
}

Completion ShopStore::archiveHistory(std::string sessionId, std::string reason) {
    const RecordPtr found = find(sessionId);
    std::string action = "أرشفة جلسة " + (found ? text(*found, "name") : std::string()) + ": " + reason;
    auto mutator = [sessionId = std::move(sessionId), reason = std::move(reason)](WorkingCopy& records) {
        const std::string trimmed = trimBlanks(reason);
        const Json* session = records.find(sessionId);
        if (!session || !isKind(*session, kinds::session) || !has(*session, "closed") || !clearReason(trimmed))
            throw StateError(std::string(kArchiveRefused));

        // Every record of the session by its "group", whatever its kind, leaves the lists with it.
        std::vector<std::string> archived{sessionId};
        // Ids are gathered first and edited afterwards, so no record changes while forEach is
        // walking them. The session is already in the list, hence the id test.
        records.forEach([&](const std::string& id, const Json& record) {
            if (record.is_object() && text(record, "group") == sessionId && id != sessionId)
                archived.push_back(id);
        });
        for (const std::string& id : archived) {
            Json& record = *records.edit(id);
            // Marked records drop out of all(), while find() still returns them.
            record["deleted"] = true;
            record["archiveReason"] = trimmed;
        }
    };
    return _mutate("history", std::move(action), std::move(mutator));
}

} // namespace korvanta
