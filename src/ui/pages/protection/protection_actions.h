#pragma once

#include <QString>

#include <functional>
#include <string>
#include <string_view>

namespace korvanta {
class OfflineBackup;
}

namespace korvanta::ui {

class ShopAppState;

// What the data-protection page's buttons start: each reports a failure as a message bar with the
// service's own sentence, and opens its dialogs through the shared standard dialog. A backup
// service that could not be set up (none) refuses them all with the service's not-ready sentence.
namespace protection {

// "yyyy/MM/dd hh:mm a" in Arabic for a backup time (a local time, or an instant with its zone);
// "لم تُنشأ بعد" when there is none.
QString backupTimeText(std::string_view stored);

// The recovery key dialog; closed runs when it closes, whether the key was confirmed or not.
void showRecoveryKey(ShopAppState& state, OfflineBackup* backup, std::function<void()> closed = {});
// A pass now, uploading whatever is due; reports the pass's failure, or that it was tried.
void backUpNow(ShopAppState& state, OfflineBackup* backup);
// An encrypted copy to a file of the owner's choice; the key must be confirmed first.
void exportBackup(ShopAppState& state, OfflineBackup* backup);
// Restores from a file of the owner's choice, from this computer's backups, or from the cloud.
void restoreFromFile(ShopAppState& state, OfflineBackup* backup);
void restoreLocal(ShopAppState& state, OfflineBackup* backup);
void restoreFromCloud(ShopAppState& state, OfflineBackup* backup);
// The restore dialog for a backup already read; a local backup gets this installation's key.
void openRestore(ShopAppState& state, OfflineBackup& backup, std::string text, bool local);

} // namespace protection
} // namespace korvanta::ui
