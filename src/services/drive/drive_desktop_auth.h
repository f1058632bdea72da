#pragma once

#include "core/clock.h"
#include "domain/completion.h"
#include "services/drive/drive_config.h"
#include "services/drive/http_exchange.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace korvanta {

class BrowserLauncher;
class LoopbackRedirectListener;
class SecretStore;
class TimerSource;

// Acts for a Google account without ever seeing its password: the owner signs in in the system
// browser (authorisation code with PKCE S256 and a state value, answered on a one-time listener on
// 127.0.0.1), and the refresh token and the account's address are kept only in the secure key
// storage, and only once the account behind the new tokens is known: a sign-in that fails part-way
// leaves the linked account as it was. Afterwards it hands out Authorization headers for the Drive
// client, refreshing the short-lived access token shortly before it expires, and only for the
// account the caller expects. Tokens and the client secret are never logged or put into a message.
// Everything runs on the event loop of the thread that owns it; failures carry the sentence for the
// screens.
class DriveDesktopAuth {
public:
    static constexpr char kRefreshEntry[] = "drive-desktop-refresh";
    static constexpr char kEmailEntry[] = "drive-desktop-email";
    static constexpr std::chrono::seconds kLinkLimit{180};
    static constexpr std::chrono::seconds kRequestLimit{45};
    static constexpr std::chrono::seconds kRefreshMargin{120};
    static constexpr std::chrono::seconds kDefaultLifetime{3600};

    struct Services {
        SecretStore& secrets;
        TimerSource& timers;
        const Clock& clock;
        BrowserLauncher& browser;
        QNetworkAccessManager& network;
        DriveConfig config;
    };

    using EmailDone = std::function<void(std::string email, std::exception_ptr error)>;
    using HeadersDone = std::function<void(HttpHeaders headers, std::exception_ptr error)>;
    using StepDone = std::function<void(std::exception_ptr error)>;

    explicit DriveDesktopAuth(Services services);
    ~DriveDesktopAuth();

    // The whole browser flow, also when an account is linked; gives the chosen account's address.
    // A second call while one runs cancels the first.
    void linkAccount(EmailDone done);
    // "Authorization" = "Bearer " + access token; refuses when expectedEmail is not empty and is
    // not the stored account's address.
    void headers(const std::string& expectedEmail, HeadersDone done);
    void invalidateAccessToken();
    // Forgets the tokens and the stored account. Nothing is sent to Google.
    Completion unlinkAccount();

    const DriveConfig& config() const { return m_config; }
    // Is a sign-in waiting for the browser?
    bool isLinking() const;

    static const QByteArray& successPage();
    // What the browser shows when the first request to the listener is not the awaited answer.
    static const QByteArray& failurePage();

    void _refresh(StepDone done);
    void _saveTokens(const std::string& answer, StepDone done);

private:
    void exchangeCode(const std::string& code, const std::string& verifier, const QString& redirect, EmailDone done);
    // The account behind a freshly granted access token; stores nothing.
    void readAccount(const std::string& accessToken, EmailDone done);
    // Stores the confirmed account's address and then its refresh token (none given: the stored one stays).
    void keepLink(const std::string& email, const std::string& refreshToken, StepDone done);
    void post(const QUrl& address, QByteArray form, HttpExchange::Done done);

    SecretStore& m_secrets;
    TimerSource& m_timers;
    const Clock& m_clock;
    BrowserLauncher& m_browser;
    DriveConfig m_config;
    HttpExchange m_http;
    std::unique_ptr<LoopbackRedirectListener> m_listener;
    std::function<void()> m_cancelLink; // fails the sign-in waiting for the browser
    std::optional<std::string> m_accessToken;
    std::optional<TimePoint> m_accessExpiry;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace korvanta
