// Replacing the shop's data with a backup.
#include "core/record.h"
#include "core/state_error.h"
#include "domain/backup/backup_codec.h"
#include "domain/backup/backup_document.h"
#include "domain/front_desk/permissions.h"
#include "services/backup/offline_backup.h"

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
        // Decrypting, parsing and checking a large backup takes seconds: off the window's thread.
        m_jobs.run<RestoreSet>(
            [backup, key, now = m_clock.now()] {
                const std::string document = isPlainSnapshot(*backup) ? *backup : BackupCodec::decrypt(*backup, key);
                return readRestoreSet(document, now);
            },
            [this, done](RestoreSet records, std::exception_ptr error) {
                if (error)
                    return finishRestore(done, error);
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
            });
    });
    return done;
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
