// When backups run, and what one backup pass does.
#include "core/record.h"
#include "core/stamp.h"
#include "core/state_error.h"
#include "domain/backup/backup_codec.h"
#include "services/backup/cloud_backup.h"
#include "services/backup/offline_backup.h"
#include "services/timer_source.h"

#include <cstdio>
#include <ctime>

namespace korvanta {
namespace {

// Local date and time without a zone, to the microsecond: 2026-01-31T18:05:09.123456.
std::string localStamp(TimePoint time) {
    // Flooring, not truncating, keeps the fraction from going negative for times before the epoch.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto micros = (time - seconds).count();
    const std::time_t whole = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&whole, &local);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06lld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<long long>(micros));
    return text;
}

// A missing or non-integer entry gives nullopt, which differs from any generation, so a state
// without the key counts as not backed up. Restoring relies on this when it erases both keys.
std::optional<std::int64_t> storedGeneration(const Json& state, const char* key) {
    const auto it = state.find(key);
    if (it == state.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<std::int64_t>();
}

// Only a StateError carries text meant for the screen; anything else becomes the general message.
// The error must not be null, since it is rethrown to find its type.
std::string failureMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const StateError& refusal) {
        return refusal.what();
    } catch (...) {
        return std::string(kBackupPassFailed);
    }
}

} // namespace

// Shared by the callbacks of one pass, so it lives until the last of them is gone. An empty
// fileName tells the worker to write no local file.
struct OfflineBackup::Pass {
    bool forceCloud = false;
    Completion done;
    BackupSnapshot snapshot;
    bool writeLocal = false;
    bool upload = false;
    std::string fileName;
};

// A change at 0 s starts the timer; further changes at 2 s and 4 s find it active, and one pass at
// 5 s covers all three.
void OfflineBackup::wake() {
    if (m_restoring || !m_store || !m_store->configured() || m_wakeTimer->isActive())
        return;
    // Not restarted by later changes: the first change of a burst fixes when the pass runs.
    m_wakeTimer->start(kWakeDelay, /*repeating=*/false, [this] { flush(false); });
}

// A joining call gets the running pass's completion, and its own forceCloud has no effect on that
// pass. A pass that settles at once is not remembered in m_running.
Completion OfflineBackup::flush(bool forceCloud) {
    if (m_running && m_running->isPending())
        return *m_running;
    Completion pass = runPass(forceCloud);
    if (pass.isPending()) {
        m_running = pass;
        pass.then([this, alive = std::weak_ptr<bool>(m_alive)](const Completion&) {
            if (!alive.expired())
                m_running.reset();
        });
    }
    return pass;
}

// Runs next at once when no pass is pending. A restore sets m_restoring before calling this, so no
// new pass can start in between.
void OfflineBackup::afterRunningPass(std::function<void()> next) {
    if (!m_running || !m_running->isPending())
        return next();
    m_running->then([alive = std::weak_ptr<bool>(m_alive), next = std::move(next)](const Completion&) {
        if (!alive.expired())
            next();
    });
}

// A last upload time that cannot be parsed counts as due. Otherwise 12 seconds after an upload
// gives false and 30 seconds gives true.
bool OfflineBackup::uploadDue() const {
    const std::optional<TimePoint> last = tryDate(lastCloud());
    return !last || m_clock.now() - *last >= kUploadSpacing;
}

Completion OfflineBackup::runPass(bool forceCloud) {
    if (!m_store || !m_store->configured() || m_recoveryKey.empty() || m_restoring)
        return Completion::success();
    // Set and announced before the snapshot is requested, so that finishPass clears it last even
    // if the callbacks run immediately.
    m_busy = true;
    emit changed();
    auto pass = std::make_shared<Pass>();
    pass->forceCloud = forceCloud;
    m_store->backupSnapshot([pass](BackupSnapshot taken) { pass->snapshot = std::move(taken); })
        .then([this, alive = std::weak_ptr<bool>(m_alive), pass](const Completion& taken) {
            if (alive.expired())
                return;
            if (taken.failed())
                return finishPass(pass, taken.error());
            afterSnapshot(pass);
        });
    return pass->done;
}

// With localGeneration 41, cloudGeneration 40 and a snapshot of generation 41, only the upload is
// left to do. forceCloud skips just the spacing: the account, the confirmed key and the newer
// generation are still required.
void OfflineBackup::afterSnapshot(const std::shared_ptr<Pass>& pass) {
    const std::int64_t generation = pass->snapshot.generation;
    pass->writeLocal = storedGeneration(m_state, "localGeneration") != generation;
    pass->upload = !email().empty() && keyConfirmed() && storedGeneration(m_state, "cloudGeneration") != generation &&
                   (pass->forceCloud || uploadDue());
    if (!pass->writeLocal && !pass->upload)
        return finishPass(pass, nullptr);
    const TimePoint now = m_clock.now();
    if (pass->writeLocal) {
        const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(now).time_since_epoch();
        pass->fileName = LocalBackupFolder::backupName(milliseconds.count(), generation);
    }
    // One encryption per pass: the local file and the upload carry the same envelope.
    m_jobs.run<std::string>(
        [snapshot = pass->snapshot, key = m_recoveryKey, folder = m_folder, name = pass->fileName, now] {
            std::string envelope = BackupCodec::encrypt(snapshot.data(), key);
            if (!name.empty())
                folder.write(name, envelope, now);
            return envelope;
        },
        [this, pass](std::string envelope, std::exception_ptr error) {
            // After an error the state keeps its old generations, so the next pass tries this work
            // again.
            if (error)
                return finishPass(pass, error);
            afterEncryption(pass, envelope);
        });
}

// The local result is recorded and saved before the upload begins, so a failed upload does not
// undo it. The try block turns a throw into the pass's error; otherwise done would stay pending
// and m_busy set.
void OfflineBackup::afterEncryption(const std::shared_ptr<Pass>& pass, const std::string& envelope) {
    const std::int64_t generation = pass->snapshot.generation;
    try {
        if (pass->writeLocal) {
            m_state["localGeneration"] = generation;
            m_state["lastLocal"] = localStamp(m_clock.now());
            m_state["localFile"] = pass->fileName;
            saveState();
        }
        if (!pass->upload)
            return finishPass(pass, nullptr);
        // Without a cloud client nothing can be uploaded, and nothing may claim it was.
        if (!m_cloud)
            throw std::runtime_error("no cloud client");
    } catch (...) {
        return finishPass(pass, std::current_exception());
    }
    m_cloud->upload(email(), envelope, m_deviceId, generation)
        .then([this, alive = std::weak_ptr<bool>(m_alive), pass, generation](const Completion& uploaded) {
            if (alive.expired())
                return;
            if (uploaded.failed())
                return finishPass(pass, uploaded.error());
            // Recorded only after the upload succeeded, so a failed one stays due for a later
            // pass.
            m_state["cloudGeneration"] = generation;
            m_state["lastCloud"] = localStamp(m_clock.now());
            const Completion saved = persist();
            finishPass(pass, saved.failed() ? saved.error() : nullptr);
        });
}

// The completion succeeds even after an error, which is kept in m_lastError alone. The busy flag
// drops before done settles, so whoever waits on it sees the pass as ended.
void OfflineBackup::finishPass(const std::shared_ptr<Pass>& pass, std::exception_ptr error) {
    if (error)
        m_lastError = failureMessage(error);
    else
        m_lastError.clear();
    m_busy = false;
    emit changed();
    pass->done.succeed();
}

} // namespace korvanta
