/*
 * Carries out the backup page's buttons as chains of callbacks: a step starts slow work, returns
 * at once and goes on when the answer comes. The state or the backup service may be destroyed in
 * between, so the callbacks hold them as QPointers, which turn null when that happens. The three
 * restore routes all end in openRestore(), which passes the backup's text to a RestoreDialog.
 * Export needs a confirmed key first, and starts over by itself once the key dialog closes with
 * the key confirmed.
 */
#include "ui/pages/protection/protection_actions.h"

#include "core/state_error.h"
#include "domain/shop_store.h"
#include "services/backup/cloud_backup.h"
#include "services/backup/offline_backup.h"
#include "ui/dialogs/file_choice.h"
#include "ui/pages/protection/backup_choice_dialog.h"
#include "ui/pages/protection/backup_files.h"
#include "ui/pages/protection/recovery_key_dialog.h"
#include "ui/pages/protection/restore_dialog.h"
#include "ui/shell/shop_app_state.h"
#include "ui/widgets/clock_text.h"
#include "ui/widgets/error_text.h"

#include <QDateTime>
#include <QPointer>

#include <chrono>
#include <memory>

namespace korvanta::ui::protection {
namespace {

using StatePointer = QPointer<ShopAppState>;
using BackupPointer = QPointer<OfflineBackup>;

// Runs next with the backup service, or tells the owner it is not ready.
bool ready(ShopAppState& state, OfflineBackup* backup) {
    if (!backup)
        state.toast(QString::fromUtf8(kBackupNotReady.data(), qsizetype(kBackupNotReady.size())));
    // Callers return on false, so below their check the backup pointer is known to be non-null.
    return backup != nullptr;
}

// Does nothing once the state is gone, so a failing callback can call it without a check of its
// own.
void showError(const StatePointer& state, const std::exception_ptr& error) {
    if (state)
        state->toast(errorText(error));
}

// Why the cloud cannot be used in this installation, or nothing when it can.
QString cloudUnavailable(const OfflineBackup& backup) {
    // An empty result means the cloud can be used, and only then does restoreFromCloud() go on to
    // backup.cloud().
    if (!backup.cloud())
        return QString::fromUtf8(kCloudUnavailable.data(), qsizetype(kCloudUnavailable.size()));
    return QString::fromStdString(backup.cloud()->unavailableReason());
}

// The owner may close the list while a backup is still being read. If the dialog has been deleted
// by then, the QPointer is null and there is nothing to close.
void closeList(const QPointer<BackupChoiceDialog>& list) {
    if (list)
        list->reject();
}

} // namespace

QString backupTimeText(std::string_view stored) {
    if (stored.empty())
        return QStringLiteral("لم تُنشأ بعد");
    // A local time has no zone and is read as local; an instant with its zone is turned into local.
    const QDateTime time =
        QDateTime::fromString(QString::fromUtf8(stored.data(), qsizetype(stored.size())), Qt::ISODateWithMs);
    // Text that does not parse gets the same sentence as empty text, so callers need not check the
    // format first.
    if (!time.isValid())
        return QStringLiteral("لم تُنشأ بعد");
    // The ap part switches hh to the 12-hour clock. An instant of 21:30 in UTC, shown at UTC+3,
    // becomes 12:30 am on the next day, while a stored 21:30 without a zone stays 09:30 pm.
    return arabicLocale().toString(time.toLocalTime(), QStringLiteral("yyyy/MM/dd hh:mm ap"));
}

void showRecoveryKey(ShopAppState& state, OfflineBackup* backup, std::function<void()> closed) {
    // An empty key counts as not ready, so the dialog does not open without a key to show. closed
    // is not run on this path.
    if (!backup || backup->recoveryKey().empty()) {
        state.toast(QStringLiteral("النسخ الاحتياطي غير جاهز؛ أعد تشغيل التطبيق"));
        return;
    }
    auto* dialog = new RecoveryKeyDialog(state, *backup);
    // The state is the connection's context, so closed is not called after the state is destroyed.
    // finished is emitted for accept and reject alike, which is why a caller that needs the key
    // confirmed must ask keyConfirmed() itself.
    if (closed)
        QObject::connect(dialog, &QDialog::finished, &state, [closed] { closed(); });
    dialog->open();
}

void backUpNow(ShopAppState& state, OfflineBackup* backup) {
    if (!ready(state, backup))
        return;
    state.act(
        [backup = BackupPointer(backup)] {
            // Returned while the pass is still running; the copy captured by the callback settles
            // it when flush() ends.
            Completion done;
            backup->flush(true).then([backup, done](const Completion&) {
                // A pass never fails as such: what went wrong is left in the service's last error.
                if (backup && !backup->lastError().empty())
                    done.fail(refusal(backup->lastError()));
                else
                    done.succeed();
            });
            return done;
        },
        QStringLiteral("اكتملت محاولة النسخ؛ راجع وقت آخر رفع"));
}

void exportBackup(ShopAppState& state, OfflineBackup* backup) {
    if (!ready(state, backup))
        return;
    if (!backup->keyConfirmed()) {
        // The key first: an export nobody can open on another computer protects nothing.
        showRecoveryKey(state, backup, [state = StatePointer(&state), backup = BackupPointer(backup)] {
            // This runs however the dialog was closed. A confirmed key starts the export again
            // from the top and now passes the check above; an unconfirmed one ends it here, so the
            // dialog does not keep coming back.
            if (state && backup && backup->keyConfirmed())
                exportBackup(*state, backup);
        });
        return;
    }
    backup->exportEncrypted([state = StatePointer(&state)](std::string envelope, std::exception_ptr error) {
        if (!state)
            return;
        if (error)
            return showError(state, error);
        // Milliseconds since the epoch keep the file names apart: exports made one second apart
        // differ by 1000 in the number.
        const auto millis =
            std::chrono::duration_cast<std::chrono::milliseconds>(state->store().clock().now().time_since_epoch());
        const QString name = QStringLiteral("Korvanta-%1.krbackup").arg(millis.count());
        // Copies of the callback share this one string instead of each holding a possibly large
        // envelope. The write moves the contents out, so the callback must use it only once.
        auto text = std::make_shared<std::string>(std::move(envelope));
        file_choice::saveFile(state->window(), QStringLiteral("حفظ نسخة Korvanta"), name,
                              QStringLiteral("نسخ Korvanta (*.krbackup)"), [state, text](std::optional<QString> path) {
                                  if (!state || !path)
                                      return;
                                  backup_files::write(state, *path, std::move(*text),
                                                      [state](std::exception_ptr failed) {
                                                          // The state is the context of the write, and the
                                                          // callback is dropped when its context is gone, so
                                                          // the message below needs no null check.
                                                          if (failed)
                                                              return showError(state, failed);
                                                          state->toast(QStringLiteral("تم تصدير النسخة المشفرة"));
                                                      });
                              });
    });
}

void openRestore(ShopAppState& state, OfflineBackup& backup, std::string text, bool local) {
    // A file or a cloud copy may come from another installation with another key. Those callers
    // pass local as false, and the dialog gets an empty key.
    const QString key = local ? QString::fromStdString(backup.recoveryKey()) : QString();
    (new RestoreDialog(state, backup, std::move(text), key))->open();
}

void restoreFromFile(ShopAppState& state, OfflineBackup* backup) {
    if (!ready(state, backup))
        return;
    file_choice::openFile(state.window(), QStringLiteral("استعادة ملف"), QString(),
                          [state = StatePointer(&state), backup = BackupPointer(backup)](std::optional<QString> path) {
                              // The file choice can outlast both objects, so they are checked
                              // again here. A missing path ends the action without a message.
                              if (!state || !backup || !path)
                                  return;
                              // Read off the window's thread: the file may be up to a hundred megabytes.
                              backup_files::read(state, *path,
                                                 [state, backup](std::string text, std::exception_ptr error) {
                                                     if (error)
                                                         return showError(state, error);
                                                     // read() already drops this callback when the state
                                                     // is gone, but the backup service is a separate
                                                     // object and needs its own check.
                                                     if (backup)
                                                         openRestore(*state, *backup, std::move(text), false);
                                                 });
                          });
}

void restoreLocal(ShopAppState& state, OfflineBackup* backup) {
    if (!ready(state, backup))
        return;
    backup->localBackupNames([state = StatePointer(&state), backup = BackupPointer(backup)](
                                 std::vector<std::string> names, std::exception_ptr error) {
        if (!state || !backup)
            return;
        if (error)
            return showError(state, error);
        // Entries keep the order of names, so the index of a clicked row picks the matching name
        // from the captured copy.
        std::vector<BackupChoiceDialog::Entry> entries;
        for (const std::string& name : names)
            entries.push_back({QString::fromStdString(name), QString()});
        // The row callback needs the dialog, yet it must be passed to the constructor before the
        // dialog exists. The shared holder is captured while still empty and filled by the
        // assignment below; rows can be clicked only after open(), so it is set by then. The
        // QPointer inside does not own the dialog.
        auto list = std::make_shared<QPointer<BackupChoiceDialog>>();
        *list = new BackupChoiceDialog(
            *state, QStringLiteral("النسخ المحلية"),
            QStringLiteral("هذه النسخ داخل الجهاز؛ تصدير ملف أو Google Drive يحمي من فقدان الجهاز."), entries,
            QStringLiteral("لا توجد نسخ بعد"), [state, backup, names, list](std::size_t index) {
                backup->readLocalBackup(names[index],
                                        [state, backup, list](std::string text, std::exception_ptr error) {
                                            if (!state || !backup)
                                                return;
                                            // A failed read leaves the list open, so another
                                            // backup can be chosen.
                                            if (error)
                                                return showError(state, error);
                                            closeList(*list);
                                            openRestore(*state, *backup, std::move(text), true);
                                        });
            });
        (*list)->open();
    });
}

void restoreFromCloud(ShopAppState& state, OfflineBackup* backup) {
    if (!ready(state, backup))
        return;
    if (const QString reason = cloudUnavailable(*backup); !reason.isEmpty()) {
        state.toast(reason);
        return;
    }
    CloudBackup* cloud = backup->cloud();
    // Signing in again, whatever account is linked: the backups may be on another one. The link
    // the backup service keeps is left as it is.
    cloud->linkAccount([state = StatePointer(&state), backup = BackupPointer(backup), cloud](std::string email,
                                                                                             std::exception_ptr error) {
        if (!state || !backup)
            return;
        if (error)
            return showError(state, error);
        // The list and the later download use the email this sign-in returned, not
        // backup->email(), so both work on the account just chosen.
        cloud->list(email, [state, backup, cloud, email](std::vector<Json> files, std::exception_ptr listed) {
            if (!state || !backup)
                return;
            if (listed)
                return showError(state, listed);
            std::vector<BackupChoiceDialog::Entry> entries;
            // A missing field falls back to an empty string: without createdTime the title is the
            // sentence for no backup time, and without name the subtitle is empty.
            for (const Json& file : files)
                entries.push_back({backupTimeText(file.value("createdTime", std::string())),
                                   QString::fromStdString(file.value("name", std::string()))});
            // Filled after construction for the same reason as in restoreLocal().
            auto list = std::make_shared<QPointer<BackupChoiceDialog>>();
            *list = new BackupChoiceDialog(
                *state, QStringLiteral("نسخ Google Drive"),
                QStringLiteral("اختر النسخة المناسبة، ثم أدخل رمز الاستعادة الذي احتفظت به."), entries,
                QStringLiteral("لا توجد نسخ Korvanta في هذا الحساب"),
                [state, backup, cloud, email, files, list](std::size_t index) {
                    // files is a captured copy in row order, so index finds the id that belongs to
                    // the clicked row.
                    cloud->download(email, files[index].value("id", std::string()),
                                    [state, backup, list](std::string text, std::exception_ptr failed) {
                                        if (!state || !backup)
                                            return;
                                        if (failed)
                                            return showError(state, failed);
                                        closeList(*list);
                                        openRestore(*state, *backup, std::move(text), false);
                                    });
                });
            (*list)->open();
        });
    });
}

} // namespace korvanta::ui::protection
