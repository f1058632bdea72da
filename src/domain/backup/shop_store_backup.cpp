// Snapshots for backups, and replacing every record with those of a backup.
#include "core/ids.h"
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "domain/accounts/account_spaces.h"
#include "domain/accounts/record_validation.h"
#include "domain/accounts/snapshot.h"
#include "domain/backup/backup_document.h"
#include "domain/front_desk/permissions.h"
#include "domain/record_kinds.h"
#include "domain/shop_store.h"
#include "domain/store_names.h"
#include "storage/database.h"
#include "storage/rendered_record.h"
#include "storage/store_records.h"
#include "storage/value_codec.h"

#include <future>

namespace korvanta {
namespace {

constexpr std::string_view kRecoveryStore = "sync_recovery";

bool isOwnerRecord(const Json& record) {
    return isKind(record, kinds::staff) && isOwner(record);
}

} // namespace

std::string BackupSnapshot::data() const {
    return encodeSnapshot(*items, createdAt);
}

Completion ShopStore::backupSnapshot(std::function<void(BackupSnapshot)> taken) {
    return _exclusive([this, taken = std::move(taken)] {
        taken({m_items, integerOr(m_syncState, "generation", 0), m_clock.now()});
        return Completion::success();
    });
}

RestoreSet readRestoreSet(std::string_view snapshotText, TimePoint now) {
    const auto document = readSnapshotDocument(snapshotText);
    if (!document || !document->header.is_object() || !document->items)
        refuse(kBadBackupFile);
    const auto format = document->header.find("format");
    const auto version = document->header.find("version");
    if (format == document->header.end() || *format != "korvanta" || version == document->header.end() ||
        !version->is_number_integer() || *version != 1)
        refuse(kBadBackupFile);

    const RecordMap& items = *document->items;
    bool hasOwner = false;
    items.forEach([&](const std::string& id, const RecordPtr& record) {
        if (!record->is_object() || text(*record, "id") != id || !record->contains("kind") ||
            !record->at("kind").is_string() || !storage::isStorable(*record))
            refuse(kDamagedBackupRecord);
        hasOwner = hasOwner || isOwnerRecord(*record);
    });
    if (!items.find("settings") || !hasOwner)
        refuse(kBackupWithoutOwner);
    validateRecords(items);

    RestoreSet set{document->items, text(*items.find("settings"), "accountKey"), {}};
    if (!set.accountKey.empty())
        set.accountSpaceData = encodeSnapshot(items, now);
    return set;
}

std::shared_ptr<const storage::RenderedRecord> renderSafetyCopy(const RecordMap& live, TimePoint now) {
    Json copy = Json::object();
    copy["at"] = stamp(now);
    copy["data"] = encodeSnapshot(live, now);
    return std::make_shared<const storage::RenderedRecord>(std::string(kRecoveryStore), newId(now),
                                                           std::make_shared<const Json>(std::move(copy)));
}

// One restore on its way: what it brings, and what each try to store it works with. A try is
// prepared on the store's thread and built on the background; should another write reach the
// database first, the try is dropped and the next one starts from that write.
struct ShopStore::Replacement {
    std::string snapshotText; // read on the background when records has none yet
    RestoreSet records;
    Completion done;

    // Set on the store's thread for each try.
    TimePoint now;
    std::shared_ptr<const RecordMap> previous;
    std::shared_ptr<const RecordMap> safetyCopyOf; // the records the safety copy shows
    std::shared_ptr<const storage::RenderedRecord> safetyCopy;
    Json syncState;
    std::shared_ptr<storage::PreparedCommit> commit;
    std::vector<std::shared_ptr<const void>> discarded; // what an overtaken try leaves, let go on the background

    // Built on the background: the records as load() would read them back.
    std::shared_ptr<const RecordMap> items;
    std::shared_ptr<RecordIndexes> indexes;
    std::exception_ptr error;

    void build();
    void buildRecordsInMemory();
};

void ShopStore::Replacement::build() {
    discarded.clear();
    try {
        if (!records.items)
            records = readRestoreSet(snapshotText, now);
        if (records.safetyCopyOf) {
            safetyCopyOf = std::move(records.safetyCopyOf);
            safetyCopy = std::move(records.safetyCopy);
        }
        // One rendered ahead, or by a try that was overtaken, serves if it shows the records replaced now.
        if (safetyCopyOf != previous) {
            safetyCopy = renderSafetyCopy(*previous, now);
            safetyCopyOf = previous;
        }
        commit->apply([&](storage::Transaction& transaction) {
            // One transaction: the safety copy of what is replaced lands exactly when the records do.
            transaction.put(*safetyCopy);
            transaction.clear(stores::kEntities);
            transaction.remove(stores::kAuthStore, stores::kSessionKey);
            records.items->forEach([&](const std::string& id, const RecordPtr& record) {
                transaction.put(stores::kEntities, id, record);
            });
            if (!records.accountKey.empty())
                transaction.put(account_spaces::kStore, records.accountKey,
                                Json{{"data", records.accountSpaceData}, {"updated", stamp(now)}});
            transaction.put(stores::kSyncStore, stores::kSyncKey, syncState);
        });
    } catch (...) {
        error = std::current_exception();
        return;
    }
    // The records as load() would read them back are built while the file is written.
    auto inMemory = std::async(std::launch::async, [this] { buildRecordsInMemory(); });
    try {
        commit->write();
    } catch (...) {
        error = std::current_exception();
    }
    inMemory.wait();
}

// Should this fail, the store's thread loads the records instead.
void ShopStore::Replacement::buildRecordsInMemory() {
    try {
        auto loaded = std::make_shared<RecordMap>();
        if (const storage::StoreRecords* entities = commit->stores().find(stores::kEntities)) {
            loaded->reserve(entities->size());
            for (const auto& [id, record] : *entities)
                loaded->append(id, record);
        }
        indexes = std::make_shared<RecordIndexes>();
        indexes->rebuild(*loaded);
        items = std::move(loaded);
    } catch (...) {
        items.reset();
        indexes.reset();
    }
}

Completion ShopStore::restoreData(std::string snapshotText) {
    auto replacement = std::make_shared<Replacement>();
    replacement->snapshotText = std::move(snapshotText);
    return restore(std::move(replacement));
}

Completion ShopStore::restoreData(RestoreSet records) {
    auto replacement = std::make_shared<Replacement>();
    replacement->records = std::move(records);
    return restore(std::move(replacement));
}

Completion ShopStore::restore(std::shared_ptr<Replacement> replacement) {
    return _exclusive([this, replacement = std::move(replacement)] {
        if (configured() && !isOwner(*currentUser()))
            refuse(kRestoreOwnerOnly);
        startReplacing(replacement);
        return replacement->done;
    });
}

// Changes wait in the queue meanwhile: the store's thread only prepares and, at the end, swaps.
void ShopStore::startReplacing(const std::shared_ptr<Replacement>& replacement) {
    replacement->now = m_clock.now();
    replacement->previous = m_items;
    replacement->syncState = m_syncState;
    replacement->syncState["dirty"] = true;
    replacement->syncState["generation"] = integerOr(m_syncState, "generation", 0) + 1;
    replacement->commit = m_database.prepareCommit();
    m_work->run([replacement] { replacement->build(); }, [this, replacement] { finishReplacing(replacement); });
}

void ShopStore::finishReplacing(const std::shared_ptr<Replacement>& replacement) {
    Replacement& r = *replacement;
    if (!r.error && !m_database.finishCommit(*r.commit)) {
        r.discarded = {std::move(r.commit), std::move(r.items), std::move(r.indexes)};
        return startReplacing(replacement);
    }
    // The replaced records, and everything that shares them, are let go on the background: freeing
    // a year of records takes longer than a frame.
    auto leftovers = std::make_shared<std::vector<std::shared_ptr<const void>>>();
    leftovers->push_back(std::move(r.commit));
    leftovers->push_back(std::make_shared<RestoreSet>(std::move(r.records)));
    leftovers->push_back(std::move(r.safetyCopy));
    r.previous.reset();
    r.safetyCopyOf.reset();
    const bool built = !r.error && r.items;
    if (built) {
        leftovers->push_back(std::exchange(m_items, std::move(r.items)));
        std::swap(m_indexes, *r.indexes);
        leftovers->push_back(std::move(r.indexes));
        m_syncState = std::move(r.syncState);
    }
    m_work->run([leftovers] { leftovers->clear(); }, [] {});
    if (r.error)
        return r.done.fail(r.error);
    m_currentUserRecord = nullptr;
    if (built)
        notify();
    else
        load(); // stored, but not built on the background
    r.done.succeed();
}

} // namespace korvanta
