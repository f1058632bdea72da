// Replacing the shop's data with a backup.
#include "core/record.h"
#include "core/state_error.h"
#include "domain/accounts/snapshot.h"
#include "domain/backup/backup_codec.h"
#include "domain/backup/backup_document.h"
#include "domain/front_desk/permissions.h"
#include "services/backup/offline_backup.h"

#include <optional>

namespace korvanta {

Completion OfflineBackup::restore(std::string backupText, std::string recoveryKey) {
    if (m_restoring)
        return Completion::refused(kRestoreRunning);
    if (!m_store)
        return Completion::refused(kBackupNotReady);
    if (m_store->configured() && !isOwner(*m_store->currentUser()))
        return Completion::refused(kRestoreOwnerOnly);
    m_restoring = true; // holds every backup pass off until the restore ends
    emit changed();
    Completion done;
    auto backup = std::make_shared<const std::string>(std::move(backupText));
    afterRunningPass([this, done, backup, key = std::move(recoveryKey)] {
        // Decrypting, parsing and checking a large backup takes seconds, and so does the safety
        // copy of the records it replaces: both off the window's thread, side by side.
        struct Reading {
            std::optional<RestoreSet> records;
            std::exception_ptr error;
            std::shared_ptr<const RecordMap> live;
            std::shared_ptr<const storage::RenderedRecord> safetyCopy;
            int pending = 2;
        };
        auto reading = std::make_shared<Reading>();
        reading->live = m_store->items();
        const TimePoint now = m_clock.now();
        const auto bothDone = [this, done, reading] {
            if (--reading->pending > 0)
                return;
            if (reading->error)
                return finishRestore(done, reading->error);
            RestoreSet records = std::move(*reading->records);
            records.safetyCopyOf = std::move(reading->live);
            records.safetyCopy = std::move(reading->safetyCopy);
            replaceWith(std::move(records), done);
        };
        m_jobs.run<RestoreSet>(
            [backup, key, now] {
                const std::string document = isPlainSnapshot(*backup) ? *backup : BackupCodec::decrypt(*backup, key);
                return readRestoreSet(document, now);
            },
            [reading, bothDone](RestoreSet records, std::exception_ptr error) {
                reading->records = std::move(records);
                reading->error = error;
                bothDone();
            });
        m_sideJobs.run<std::shared_ptr<const storage::RenderedRecord>>(
            [live = reading->live, now] { return renderSafetyCopy(*live, now); },
            [reading, bothDone](std::shared_ptr<const storage::RenderedRecord> copy, std::exception_ptr error) {
                // Without it the store renders the copy itself.
                if (!error)
                    reading->safetyCopy = std::move(copy);
                else
                    reading->live.reset();
                bothDone();
            });
    });
    return done;
}

void OfflineBackup::replaceWith(RestoreSet records, const Completion& done) {
    m_store->restoreData(std::move(records))
        .then([this, alive = std::weak_ptr<bool>(m_alive), done](const Completion& replaced) {
            if (alive.expired())
                return;
            if (replaced.failed())
                return finishRestore(done, replaced.error());
            // The restored data are backed up anew, locally and to the cloud.
            m_state.erase("localGeneration");
            m_state.erase("cloudGeneration");
            // The data are restored either way, and the state in memory still drives
            // the next passes; the screens show that saving it failed.
            if (persist().failed())
                m_lastError = std::string(kBackupPassFailed);
            finishRestore(done, nullptr);
        });
}

void OfflineBackup::finishRestore(const Completion& done, std::exception_ptr error) {
    m_restoring = false;
    emit changed();
    wake();
    if (error)
        done.fail(error);
    else
        done.succeed();
}

} // namespace korvanta
