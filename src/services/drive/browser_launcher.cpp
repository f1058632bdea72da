/*
 * Hands an address to the desktop's default browser through Qt.
 */
#include "services/drive/browser_launcher.h"

#include <QDesktopServices>

namespace korvanta {

bool SystemBrowserLauncher::open(const QUrl& address) {
    return QDesktopServices::openUrl(address);
}

} // namespace korvanta
