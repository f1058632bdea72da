#pragma once

#include <QUrl>

namespace korvanta {

// Opens an address in the user's browser. The sign-in goes through it so that the program never
// sees the Google password; tests put a double here and follow the redirect themselves.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;
    // False when no browser could be started.
    virtual bool open(const QUrl& address) = 0;
};

// The system's default browser.
class SystemBrowserLauncher final : public BrowserLauncher {
public:
    bool open(const QUrl& address) override;
};

} // namespace korvanta
