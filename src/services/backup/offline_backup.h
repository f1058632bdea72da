#pragma once

#include "core/clock.h"
#include "core/json.h"
#include "domain/completion.h"
#include "domain/shop_store.h"
#include "services/background_jobs.h"
#include "services/backup/local_backup_folder.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

class CloudBackup;
class SecretStore;
class ServiceTimer;
class TimerSource;

inline constexpr std::string_view kBackupNotReady = "النسخ الاحتياطي غير جاهز";
inline constexpr std::string_view kNoBackupPermission = "ليس لديك صلاحية النسخ الاحتياطي";
inline constexpr std::string_view kSaveKeyFirst = "احفظ رمز الاستعادة أولًا";
inline constexpr std::string_view kCloudUnavailable = "ربط Google Drive غير متاح في هذا الإصدار";
inline constexpr std::string_view kBackupPassFailed =
    "تعذر إكمال النسخ الآن؛ البيانات الأصلية محفوظة محليًا وستعاد المحاولة.";

// What the backup service works with. The shell passes the real ones; tests pass doubles.
struct OfflineBackupServices {
    SecretStore& secrets;
    TimerSource& timers;
    const Clock& clock;
    QString dataDirectory;        // the folder of the shop's database; backups go into "backups" in it
    CloudBackup* cloud = nullptr; // none: linking a cloud account is not possible
};

// Keeps the shop's data safe without anybody remembering to: a few seconds after each burst of
// changes, and every two minutes, a pass encrypts a snapshot with the recovery key into a local
// file (the ten newest kept) and, once an account is linked and the owner has saved the key,
// uploads it. The recovery key lives only in the platform's secret store. Snapshots are taken in
// the store's exclusive section; rendering, compression, encryption and file writing run on a
// worker thread, so the window never waits. One instance lives as long as the process; it lives
// on the thread that owns the store. Passes never throw: their failure stays in lastError().
class OfflineBackup : public QObject {
    Q_OBJECT

public:
    static constexpr char kKeyEntry[] = "offline-backup-key";
    static constexpr std::string_view kStateStore = "offline_backup";
    static constexpr std::chrono::seconds kWakeDelay{5};
    static constexpr std::chrono::seconds kPeriod{120};
    static constexpr std::chrono::seconds kUploadSpacing{30};

    explicit OfflineBackup(OfflineBackupServices services, QObject* parent = nullptr);
    ~OfflineBackup() override;

    using TextDone = std::function<void(std::string text, std::exception_ptr error)>;
    using NamesDone = std::function<void(std::vector<std::string> names, std::exception_ptr error)>;

    // Reads the state record and the recovery key (making and storing a new key when there is
    // none), then listens to the store and starts the timers. Fails when the secret store does.
    Completion attach(ShopStore& store, std::string deviceId);
    void wake();
    // Settles when the pass ends; never fails. A call during a pass joins that pass.
    Completion flush(bool forceCloud = false);
    Completion persist();
    void exportEncrypted(TextDone done);
    Completion confirmKeySaved();
    // Links a cloud account for the encrypted backups, or forgets the linked one.
    Completion linkAccount();
    Completion unlinkAccount();
    // Replaces the shop's data with a backup: an encrypted envelope, or a plain snapshot document
    // (the key is then not needed). Fails with the refusal for the screen.
    Completion restore(std::string backupText, std::string recoveryKey);
    void dispose();

    // The local backup folder for the screens; done runs on this thread.
    void localBackupNames(NamesDone done);
    void readLocalBackup(std::string name, TextDone done);
    const LocalBackupFolder& folder() const { return m_folder; }
    // The cloud client, for restoring from the cloud; none when this build has none.
    CloudBackup* cloud() const { return m_cloud; }

    std::string email() const;
    bool keyConfirmed() const;
    std::string lastLocal() const;
    std::string lastCloud() const;
    std::int64_t generation() const;
    bool cloudPending() const;
    bool busy() const { return m_busy; }
    bool restoring() const { return m_restoring; }
    const std::string& lastError() const { return m_lastError; }
    void setLastError(std::string message);                          // the shell's message when attach failed
    const std::string& recoveryKey() const { return m_recoveryKey; } // empty until attached
    const Json& state() const { return m_state; }

signals:
    void changed();

private:
    struct Pass;
    void finishAttach(const Completion& done);
    Completion runPass(bool forceCloud);
    void afterSnapshot(const std::shared_ptr<Pass>& pass);
    void afterEncryption(const std::shared_ptr<Pass>& pass, const std::string& envelope);
    void finishPass(const std::shared_ptr<Pass>& pass, std::exception_ptr error);
    void afterRunningPass(std::function<void()> next);
    bool uploadDue() const;
    void saveState(); // persist, for callers that report failures themselves
    void replaceWith(RestoreSet records, const Completion& done);
    void finishRestore(const Completion& done, std::exception_ptr error);

    SecretStore& m_secrets;
    const Clock& m_clock;
    CloudBackup* m_cloud;
    LocalBackupFolder m_folder;
    ShopStore* m_store = nullptr;
    std::optional<ShopStore::ListenerId> m_listener;
    std::string m_deviceId;
    std::string m_recoveryKey;
    Json m_state = Json::object();
    std::unique_ptr<ServiceTimer> m_wakeTimer;
    std::unique_ptr<ServiceTimer> m_periodicTimer;
    std::optional<Completion> m_running;
    bool m_busy = false;
    bool m_restoring = false;
    std::string m_lastError;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // store callbacks check it
    // Last: destroyed first, so no job outlives what it uses. A restore renders its safety copy on
    // the second worker while the first reads the backup.
    BackgroundJobs m_jobs;
    BackgroundJobs m_sideJobs;
};

} // namespace korvanta
