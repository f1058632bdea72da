// The backup service's state, key, export and cloud link.
#include "services/backup/offline_backup.h"

#include "core/record.h"
#include "core/state_error.h"
#include "domain/backup/backup_codec.h"
#include "services/backup/cloud_backup.h"
#include "services/secret_store.h"
#include "services/timer_source.h"
#include "storage/database.h"

#include <stdexcept>

namespace korvanta {
namespace {} // namespace

// Both timers are only made here. The periodic one starts in finishAttach, once a recovery key is
// in place.
OfflineBackup::OfflineBackup(OfflineBackupServices services, QObject* parent)
    : QObject(parent), m_secrets(services.secrets), m_clock(services.clock), m_cloud(services.cloud),
      m_folder(services.dataDirectory), m_wakeTimer(services.timers.makeTimer()),
      m_periodicTimer(services.timers.makeTimer()) {}

OfflineBackup::~OfflineBackup() {
    dispose();
}

// Loads the saved state at once, then asks the secret store for the recovery key. A key that is
// found leads straight to finishAttach; a missing one is first made and stored. The store pointer
// is kept, so the store must outlive this object or dispose must run before it goes.
Completion OfflineBackup::attach(ShopStore& store, std::string deviceId) {
    m_store = &store;
    m_deviceId = std::move(deviceId);
    const RecordPtr stored = store.database().get(kStateStore, "state");
    // Anything but an object is replaced by an empty one, because the code below looks up and
    // erases members by name.
    m_state = stored && stored->is_object() ? *stored : Json::object();

    Completion done;
    m_secrets.read(kKeyEntry, [this, alive = std::weak_ptr<bool>(m_alive), done](SecretStore::Read read) {
        if (alive.expired())
            return;
        // A failed read is not the same as a missing key. Making a new key here could overwrite
        // one that is still stored and opens the existing backups.
        if (read.status == SecretStore::Read::Status::Failed)
            return done.fail(std::make_exception_ptr(std::runtime_error("secure key storage: " + read.error)));
        // An empty stored value is treated like a missing key.
        if (read.status == SecretStore::Read::Status::Found && !read.value.empty()) {
            m_recoveryKey = std::move(read.value);
            return finishAttach(done);
        }
        // No key (first start, or the secret store was lost): a new key opens none of the old
        // backups, so the owner must save it again and everything is backed up anew.
        const std::string key = BackupCodec::newKey();
        // The key is adopted only after the secret store has accepted it; otherwise backups could
        // be encrypted with a key that is lost at the next start.
        m_secrets.write(kKeyEntry, key).then([this, alive, done, key](const Completion& written) {
            if (alive.expired())
                return;
            if (written.failed())
                return done.fail(written.error());
            m_recoveryKey = key;
            // Dropping keyConfirmed makes linkAccount refuse until the owner has saved the new
            // key. Dropping the generations forgets what was backed up under the old key, and
            // without the e-mail the account has to be linked again.
            for (const char* stale : {"keyConfirmed", "localGeneration", "cloudGeneration", "email"})
                m_state.erase(stale);
            try {
                saveState();
            } catch (...) {
                return done.fail(std::current_exception());
            }
            finishAttach(done);
        });
    });
    return done;
}

void OfflineBackup::finishAttach(const Completion& done) {
    // The guard keeps a second attach from adding another listener.
    if (!m_listener)
        m_listener = m_store->addListener([this] { wake(); });
    m_periodicTimer->start(kPeriod, /*repeating=*/true, [this] { flush(false); });
    emit changed();
    // The listener reports only later changes, so one wake is made by hand for whatever is already
    // waiting.
    wake();
    done.succeed();
}

// May be called more than once, as the destructor calls it too: the listener id is cleared after
// removal, so it is not removed twice.
void OfflineBackup::dispose() {
    m_wakeTimer->stop();
    m_periodicTimer->stop();
    if (m_store && m_listener)
        m_store->removeListener(*m_listener);
    m_listener.reset();
}

void OfflineBackup::saveState() {
    if (!m_store)
        throw StateError(std::string(kBackupNotReady));
    // Stored first, announced second: if the database throws, changed is not emitted, although
    // m_state in memory already holds the new values.
    m_store->database().put(kStateStore, "state", m_state);
    emit changed();
}

// saveState for callers that report through a Completion: the exception becomes a failed one
// instead of passing through a callback.
Completion OfflineBackup::persist() {
    try {
        saveState();
        return Completion::success();
    } catch (...) {
        return Completion::failure(std::current_exception());
    }
}

void OfflineBackup::setLastError(std::string message) {
    m_lastError = std::move(message);
    emit changed();
}

std::string OfflineBackup::email() const {
    return text(m_state, "email");
}

bool OfflineBackup::keyConfirmed() const {
    const auto it = m_state.find("keyConfirmed");
    // Only a stored boolean true counts; a missing member or another type means the key is not
    // confirmed.
    return it != m_state.end() && it->is_boolean() && it->get<bool>();
}

std::string OfflineBackup::lastLocal() const {
    return text(m_state, "lastLocal");
}
std::string OfflineBackup::lastCloud() const {
    return text(m_state, "lastCloud");
}

std::int64_t OfflineBackup::generation() const {
    // Zero before attach, and also when the sync state has no integer there.
    return m_store ? integerOr(m_store->syncState(), "generation", 0) : 0;
}

bool OfflineBackup::cloudPending() const {
    if (email().empty())
        return false;
    const auto it = m_state.find("cloudGeneration");
    // Any difference counts, not just a lower number: 41 uploaded against 42 now is pending, and
    // so is 50 against 42. A missing or non-integer value is pending as well, which is why erasing
    // cloudGeneration is enough to ask for a new upload.
    return it == m_state.end() || !it->is_number_integer() || it->get<std::int64_t>() != generation();
}

void OfflineBackup::exportEncrypted(TextDone done) {
    if (!m_store || m_recoveryKey.empty())
        return done({}, refusal(kBackupNotReady));
    if (!m_store->can("backup"))
        return done({}, refusal(kNoBackupPermission));
    // The snapshot arrives in one callback and the outcome in another, so both share it through
    // this pointer. It is then encrypted on the worker thread, away from the window.
    auto snapshot = std::make_shared<BackupSnapshot>();
    m_store->backupSnapshot([snapshot](BackupSnapshot taken) { *snapshot = std::move(taken); })
        .then([this, alive = std::weak_ptr<bool>(m_alive), snapshot, key = m_recoveryKey,
               done = std::move(done)](const Completion& taken) {
            if (alive.expired())
                return;
            if (taken.failed())
                return done({}, taken.error());
            // The key was copied when the export began, so the job reads no member from the worker
            // thread. An exception from encrypt reaches done as its error.
            m_jobs.run<std::string>([snapshot, key] { return BackupCodec::encrypt(snapshot->data(), key); }, done);
        });
}

Completion OfflineBackup::confirmKeySaved() {
    m_state["keyConfirmed"] = true;
    return persist();
}

Completion OfflineBackup::linkAccount() {
    // The key comes first: cloud backups are encrypted with it, so an account is not linked before
    // the owner has confirmed saving it.
    if (!keyConfirmed())
        return Completion::failure(refusal(kSaveKeyFirst));
    if (!m_cloud)
        return Completion::failure(refusal(kCloudUnavailable));
    // Missing sign-in configuration is the owner's to fix, so it stays on the page's error line.
    if (const std::string reason = m_cloud->unavailableReason(); !reason.empty()) {
        setLastError(reason);
        return Completion::failure(refusal(reason));
    }
    Completion done;
    afterRunningPass([this, alive = std::weak_ptr<bool>(m_alive), done] {
        m_cloud->linkAccount([this, alive, done](std::string address, std::exception_ptr error) {
            if (alive.expired())
                return;
            if (error)
                return done.fail(error);
            // Another account holds none of this shop's uploads.
            if (address != email()) {
                // Relinking the same address keeps these. For a new address, a cloudGeneration of
                // 42 from the old account would make cloudPending report nothing to upload while
                // the new account is still empty.
                m_state.erase("cloudGeneration");
                m_state.erase("lastCloud");
            }
            m_state["email"] = address;
            if (const Completion saved = persist(); saved.failed())
                return done.fail(saved.error());
            // The link is already saved, so it succeeds whatever the first upload does.
            flush(true).then([done](const Completion&) { done.succeed(); });
        });
    });
    return done;
}

Completion OfflineBackup::unlinkAccount() {
    Completion done;
    afterRunningPass([this, done] {
        // keyConfirmed stays, since the recovery key has not changed; a later link need not ask
        // for it again.
        for (const char* key : {"email", "cloudGeneration", "lastCloud"})
            m_state.erase(key);
        // The local link is removed and saved before the cloud is asked. If saving fails, the
        // cloud's unlink is not called; if the cloud fails, its error is passed on but the address
        // is already gone here.
        if (const Completion saved = persist(); saved.failed())
            return done.fail(saved.error());
        if (m_cloud)
            m_cloud->unlinkAccount().then([done](const Completion& forgotten) { done.settleLike(forgotten); });
        else
            done.succeed();
    });
    return done;
}

void OfflineBackup::localBackupNames(NamesDone done) {
    // The job gets its own copy of the folder, which holds nothing but the path, so the worker
    // does not touch this object's members.
    const LocalBackupFolder folder = m_folder;
    m_jobs.run<std::vector<std::string>>([folder] { return folder.names(); }, std::move(done));
}

void OfflineBackup::readLocalBackup(std::string name, TextDone done) {
    const LocalBackupFolder folder = m_folder;
    // The name is checked inside read, on the worker, so a bad one arrives in done as a
    // FormatError rather than being thrown here.
    m_jobs.run<std::string>([folder, name = std::move(name)] { return folder.read(name); }, std::move(done));
}

} // namespace korvanta
