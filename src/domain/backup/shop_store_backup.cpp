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
#include "storage/value_codec.h"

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

Completion ShopStore::restoreData(std::string snapshotText) {
    return _exclusive([this, snapshotText = std::move(snapshotText)] {
        if (configured() && !isOwner(*currentUser()))
            refuse(kRestoreOwnerOnly);
        replaceAllRecords(readRestoreSet(snapshotText, m_clock.now()));
        return Completion::success();
    });
}

Completion ShopStore::restoreData(RestoreSet records) {
    return _exclusive([this, records = std::move(records)] {
        if (configured() && !isOwner(*currentUser()))
            refuse(kRestoreOwnerOnly);
        replaceAllRecords(records);
        return Completion::success();
    });
}

void ShopStore::replaceAllRecords(const RestoreSet& records) {
    const TimePoint now = m_clock.now();
    Json sync = m_syncState;
    sync["dirty"] = true;
    sync["generation"] = integerOr(m_syncState, "generation", 0) + 1;
    // One transaction: the safety copy of what is replaced lands exactly when the records do.
    m_database.transaction([&](storage::Transaction& transaction) {
        // Records are replaced as a whole by every change, so the same map means the same records.
        const bool rendered = records.safetyCopyOf && records.safetyCopyOf == m_items;
        transaction.put(
            kRecoveryStore, newId(now),
            Json{{"at", stamp(now)}, {"data", rendered ? records.safetyCopy : encodeSnapshot(*m_items, now)}});
        transaction.clear(stores::kEntities);
        transaction.remove(stores::kAuthStore, stores::kSessionKey);
        records.items->forEach(
            [&](const std::string& id, const RecordPtr& record) { transaction.put(stores::kEntities, id, record); });
        if (!records.accountKey.empty())
            transaction.put(account_spaces::kStore, records.accountKey,
                            Json{{"data", records.accountSpaceData}, {"updated", stamp(now)}});
        transaction.put(stores::kSyncStore, stores::kSyncKey, sync);
    });
    m_currentUserRecord = nullptr;
    load();
}

} // namespace korvanta
