/*
 * Applies a change to the shop's records from permission check to notification. Changes pass
 * through m_queue; a mutator edits a WorkingCopy over the committed map, and the records it
 * altered are written in one database transaction together with the new sync state. The in-memory
 * map, indexes and sync state are replaced after that transaction returns, so an exception from
 * the check, the mutator or the database reaches the caller before runChange has touched them.
 */
#include "core/ids.h"
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "domain/store_names.h"
#include "storage/database.h"
#include "storage/value_codec.h"

namespace korvanta {
namespace {

constexpr std::string_view kOwnerActorName = "المالك";

struct Commit {
    std::size_t position;
    RecordPtr previous;
    RecordPtr record;
    const std::string* id;
};

} // namespace

Completion ShopStore::_mutate(std::string permission, std::string action, Mutator mutator) {
    // The strings and the mutator are moved into the job because it may run after the caller's
    // arguments are gone. The permission is tested when the job runs, not when it is queued.
    return m_queue.enqueue([this, permission = std::move(permission), action = std::move(action),
                            mutator = std::move(mutator)] { return runChange(permission, action, mutator); });
}

Completion ShopStore::_exclusive(std::function<Completion()> action) {
    return m_queue.enqueue(std::move(action));
}

bool ShopStore::mayChange(std::string_view permission) const {
    return m_currentUserRecord && !flag(*currentUser(), "disabled") && can(permission);
}

Json ShopStore::activityRecord(const std::string& id, const std::string& action) const {
    // The user is dereferenced without a null test, so mayChange has to succeed first, as it does
    // in runChange.
    const RecordPtr user = currentUser();
    const std::string name = text(*user, "name");
    return Json{{"id", id},
                {"kind", kinds::activity},
                {"action", action},
                {"actor", name.empty() ? std::string(kOwnerActorName) : name},
                {"actorId", text(*user, "id")},
                {"at", stamp(m_clock.now())}};
}

Completion ShopStore::runChange(const std::string& permission, const std::string& action, const Mutator& mutator) {
    if (!mayChange(permission))
        throw StateError(std::string(kNoPermission));

    // WorkingCopy keeps a reference to this map, so the pointer must be held until the change is
    // finished.
    const std::shared_ptr<const RecordMap> committed = m_items;
    WorkingCopy copy(*committed, m_indexes);
    mutator(copy);

    const std::string activityId = newId(m_clock.now());
    // Added after the mutator has run, so the entry follows the mutator's own new records and is
    // stored in the same transaction as the change it describes.
    copy.put(activityId, activityRecord(activityId, action));

    // Only records the mutator wrote can differ; of those, only ones whose text changed are stored.
    std::vector<Commit> commits;
    for (const auto& written : copy.written()) {
        // Before the record is compared by its text: a record too deep to store is refused here.
        storage::requireStorable(*written.record);
        // A new record has no previous one and is stored without a comparison. A record edited and
        // then set back to the same text is skipped.
        RecordPtr previous = written.committedPosition ? committed->recordAt(*written.committedPosition) : nullptr;
        if (previous && previous->dump() == written.record->dump())
            continue;
        // The record is moved out of the copy, but its id still points into it, so copy must
        // outlive commits. Position 0 is a placeholder until the record is set in the new map.
        commits.push_back(
            {0, std::move(previous), std::make_shared<const Json>(std::move(*written.record)), written.id});
    }

    Json sync = m_syncState;
    sync["dirty"] = true;
    // A missing generation counts as 0, so the first change stores 1; a stored 7 becomes 8.
    sync["generation"] = integerOr(m_syncState, "generation", 0) + 1;

    m_database.transaction([&](storage::Transaction& transaction) {
        for (const Commit& commit : commits)
            transaction.put(stores::kEntities, *commit.id, commit.record);
        transaction.put(stores::kSyncStore, stores::kSyncKey, sync);
    });

    // The change is applied to a new map, so a holder of the old pointer keeps the state from
    // before it.
    auto next = std::make_shared<RecordMap>(*committed);
    for (Commit& commit : commits)
        commit.position = next->set(*commit.id, commit.record);
    for (const Commit& commit : commits)
        m_indexes.update(commit.position, commit.previous.get(), *commit.record);
    m_items = std::move(next);
    m_syncState = std::move(sync);
    notify();
    return Completion::success();
}

} // namespace korvanta
