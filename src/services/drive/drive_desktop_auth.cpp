/*
 * Links a Google account through the system browser and hands out authorization headers for it.
 * linkAccount() listens on loopback, opens the consent page and passes the returned code to
 * exchangeCode(), which reads the account's address, stores the link and only then adopts the
 * access token. headers() checks the stored address against the expected one and refreshes the
 * token when it is missing or near its end. The access token and its expiry live in memory; the
 * refresh token and the address live in the secret store. Callbacks that would touch the object
 * again first check a weak reference to m_alive, and end without reporting once it is gone.
 */
#include "services/drive/drive_desktop_auth.h"

#include "core/json.h"
#include "core/json_reader.h"
#include "core/state_error.h"
#include "services/drive/browser_launcher.h"
#include "services/drive/drive_messages.h"
#include "services/drive/loopback_redirect_listener.h"
#include "services/drive/pkce.h"
#include "services/secret_store.h"

#include <QUrlQuery>

namespace korvanta {
namespace {

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// What the token endpoint granted; the refresh token is empty when the answer carried none.
struct TokenGrant {
    std::string accessToken;
    // Stands when the answer has no numeric expires_in.
    std::chrono::seconds lifetime{DriveDesktopAuth::kDefaultLifetime};
    std::string refreshToken;
};

std::optional<TokenGrant> readTokenAnswer(const std::string& answer) {
    const Json tokens = parseJsonText(answer);
    // An answer that is not a JSON object takes the same path as one without access_token. For
    // {"access_token":"a","expires_in":3600} the grant holds "a", 3600 seconds and an empty
    // refresh token.
    const auto access = tokens.is_object() ? tokens.find("access_token") : tokens.end();
    if (access == tokens.end() || !access->is_string() || access->get<std::string>().empty())
        return std::nullopt;
    TokenGrant grant;
    grant.accessToken = access->get<std::string>();
    if (const auto expiresIn = tokens.find("expires_in"); expiresIn != tokens.end() && expiresIn->is_number())
        grant.lifetime = std::chrono::seconds(expiresIn->get<std::int64_t>());
    if (const auto refresh = tokens.find("refresh_token"); refresh != tokens.end() && refresh->is_string())
        grant.refreshToken = refresh->get<std::string>();
    return grant;
}

} // namespace

DriveDesktopAuth::DriveDesktopAuth(Services services)
    : m_secrets(services.secrets), m_timers(services.timers), m_clock(services.clock), m_browser(services.browser),
      m_config(std::move(services.config)), m_http(services.network, services.timers) {}

DriveDesktopAuth::~DriveDesktopAuth() = default;

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const QByteArray& DriveDesktopAuth::successPage() {
    static const QByteArray page =
        QByteArrayLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><title>KORVANTA</title>"
                          "<body style=\"font-family:sans-serif;text-align:center;padding:60px;"
                          "background:#09111d;color:white\"><h1>KORVANTA</h1><p>") +
        QByteArray("تم ربط Google Drive بنجاح. يمكنك إغلاق هذه الصفحة.") + QByteArrayLiteral("</p></body>");
    return page;
}

const QByteArray& DriveDesktopAuth::failurePage() {
    static const QByteArray page = QByteArrayLiteral("<!DOCTYPE html><meta charset=\"utf-8\"><title>KORVANTA</title>"
                                                     "<body><h1>KORVANTA</h1><p>") +
                                   QByteArray(kLinkCancelled.data(), qsizetype(kLinkCancelled.size())) +
                                   QByteArrayLiteral("</p></body>");
    return page;
}

// The listener object is kept after a redirect has been handled, so its existence alone does not
// mean that a link is being awaited.
bool DriveDesktopAuth::isLinking() const {
    return m_listener && m_listener->isListening();
}

void DriveDesktopAuth::linkAccount(EmailDone done) {
    // An attempt still waiting for its redirect is reported as cancelled before a new one starts.
    // The member is emptied before the call, so a callback that itself calls linkAccount() does
    // not run the same cancel again.
    if (m_cancelLink)
        std::exchange(m_cancelLink, nullptr)();
    if (!m_config.usable())
        return done({}, refusal(m_config.problem));

    // Listening starts before the consent address is built, because the redirect carries the port
    // the listener obtained.
    m_listener = std::make_unique<LoopbackRedirectListener>();
    if (!m_listener->listen()) {
        m_listener.reset();
        return done({}, refusal(kListenerUnavailable));
    }
    // The address, not the name: "localhost" may resolve to ::1, where another program could
    // listen on the same port and take the code.
    const QString redirect = QStringLiteral("http://127.0.0.1:") + QString::number(m_listener->port());
    // Both values live only in this attempt's closures. The browser sees the verifier's challenge,
    // while the verifier itself goes to the token endpoint later; the state ties the redirect to
    // this attempt.
    const std::string verifier = unreservedRandomText(64);
    const std::string state = unreservedRandomText(32);

    QUrl consent = m_config.authorizationEndpoint;
    // Offline access asks Google for a refresh token, and prompt=consent makes it issue one again
    // for an account that agreed before. The openid and email scopes let readAccount() learn the
    // address; drive.appdata covers the hidden application folder.
    consent.setQuery(encodedQuery({
                         {"client_id", m_config.clientId},
                         {"redirect_uri", redirect},
                         {"response_type", QStringLiteral("code")},
                         {"scope", QStringLiteral("openid email https://www.googleapis.com/auth/drive.appdata")},
                         {"access_type", QStringLiteral("offline")},
                         {"prompt", QStringLiteral("consent")},
                         {"code_challenge", fromStd(codeChallenge(verifier))},
                         {"code_challenge_method", QStringLiteral("S256")},
                         {"state", fromStd(state)},
                     }),
                     QUrl::StrictMode);
    if (!m_browser.open(consent)) {
        m_listener.reset();
        return done({}, refusal(kBrowserUnavailable));
    }

    // Shared by the cancel closure and the redirect handler: whichever runs first takes the
    // callback out, and the other finds it empty, so the caller hears one outcome.
    auto waiting = std::make_shared<EmailDone>(std::move(done));
    m_cancelLink = [this, waiting] {
        // The listener goes before the callback runs: the callback may start another link, and a
        // reset after it would destroy the new attempt's listener.
        m_listener.reset();
        if (*waiting)
            std::exchange(*waiting, nullptr)({}, refusal(kLinkCancelled));
    };
    // A missing code is a refusal or a cancel; another state is somebody else's redirect.
    auto isOurs = [state](const QUrlQuery& query) {
        // Decoding is needed because the values arrive percent-encoded: a code sent as 4%2Fx is
        // passed on as 4/x, ready to be encoded afresh in the token form.
        return !query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded).isEmpty() &&
               query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded).toStdString() == state;
    };
    auto arrived = [this, alive = std::weak_ptr<bool>(m_alive), waiting, verifier, isOurs,
                    redirect](std::optional<QUrlQuery> query) {
        if (alive.expired() || !*waiting)
            return;
        // The attempt no longer waits, so its cancel closure must not be left for a later
        // linkAccount() to run.
        m_cancelLink = nullptr;
        EmailDone done = std::exchange(*waiting, nullptr);
        if (!query)
            return done({}, refusal(kLinkTimedOut));
        // The predicate is also given to waitForRedirect with the two pages, but whether the code
        // is exchanged is decided here.
        if (!isOurs(*query))
            return done({}, refusal(kLinkCancelled));
        const std::string code = query->queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded).toStdString();
        exchangeCode(code, verifier, redirect, std::move(done));
    };
    m_listener->waitForRedirect(m_timers, kLinkLimit, isOurs, {successPage(), failurePage()}, arrived);
}

void DriveDesktopAuth::post(const QUrl& address, QByteArray form, HttpExchange::Done done) {
    HttpRequest request{"POST", address, {{"Content-Type", "application/x-www-form-urlencoded"}}, std::move(form)};
    m_http.send(request, kRequestLimit, std::move(done));
}

void DriveDesktopAuth::exchangeCode(const std::string& code, const std::string& verifier, const QString& redirect,
                                    EmailDone done) {
    // The redirect address must equal the one in the consent request, port included, or the token
    // endpoint refuses the code. The verifier proves that the exchange comes from whoever began
    // the sign-in.
    QByteArray form = formBody({
        {"client_id", m_config.clientId},
        {"client_secret", m_config.clientSecret},
        {"code", fromStd(code)},
        {"code_verifier", fromStd(verifier)},
        {"redirect_uri", redirect},
        {"grant_type", QStringLiteral("authorization_code")},
    });
    post(m_config.tokenEndpoint, std::move(form),
         [this, alive = std::weak_ptr<bool>(m_alive), done](HttpResponse answer, std::exception_ptr error) {
             if (alive.expired())
                 return;
             if (error || answer.status != 200)
                 return done({}, refusal(kLinkNotCompleted));
             const std::optional<TokenGrant> grant = readTokenAnswer(answer.text().toStdString());
             if (!grant)
                 return done({}, refusal(kTokenAnswerInvalid));
             // Nothing of the new account is kept until its address is known: its token beside the
             // old account's address would pass the account check and send backups elsewhere.
             readAccount(
                 grant->accessToken, [this, alive, grant = *grant, done](std::string email, std::exception_ptr error) {
                     if (alive.expired())
                         return;
                     // The member token has not been touched yet, so a failure here or in
                     // keepLink() leaves the earlier one in memory.
                     if (error)
                         return done({}, error);
                     keepLink(email, grant.refreshToken, [this, alive, grant, email, done](std::exception_ptr error) {
                         if (alive.expired())
                             return;
                         if (error)
                             return done({}, error);
                         // Adopted last, once the address and any new refresh token are stored.
                         m_accessToken = grant.accessToken;
                         m_accessExpiry = m_clock.now() + grant.lifetime;
                         done(email, nullptr);
                     });
                 });
         });
}

// Takes the token as an argument because m_accessToken may still belong to the account linked
// before.
void DriveDesktopAuth::readAccount(const std::string& accessToken, EmailDone done) {
    HttpRequest request{
        "GET", m_config.userinfoEndpoint, {{"Authorization", "Bearer " + fromStd(accessToken).toLatin1()}}, {}};
    m_http.send(request, kRequestLimit,
                [alive = std::weak_ptr<bool>(m_alive), done](HttpResponse answer, std::exception_ptr error) {
                    if (alive.expired())
                        return;
                    if (error || answer.status != 200)
                        return done({}, refusal(kAccountUnreadable));
                    const Json account = parseJsonText(answer.text().toStdString());
                    const auto email = account.is_object() ? account.find("email") : account.end();
                    // An empty address must not get through: headers() takes an empty expected
                    // address to mean that no account check is wanted.
                    if (email == account.end() || !email->is_string() || email->get<std::string>().empty())
                        return done({}, refusal(kAccountInvalid));
                    done(email->get<std::string>(), nullptr);
                });
}

void DriveDesktopAuth::keepLink(const std::string& email, const std::string& refreshToken, StepDone done) {
    // The address goes first: should the token then fail to be stored, the old token sits beside
    // the new address, which the backup service has not recorded, so no upload passes the check.
    m_secrets.write(kEmailEntry, email)
        .then([this, alive = std::weak_ptr<bool>(m_alive), refreshToken, done](const Completion& stored) {
            if (alive.expired())
                return;
            if (stored.failed())
                return done(stored.error());
            if (refreshToken.empty())
                return done(nullptr); // the stored one stays
            // The first write has succeeded by now; the link counts as kept only if this one does
            // too.
            m_secrets.write(kRefreshEntry, refreshToken).then([alive, done](const Completion& stored) {
                if (!alive.expired())
                    done(stored.error());
            });
        });
}

void DriveDesktopAuth::_saveTokens(const std::string& answer, StepDone done) {
    const std::optional<TokenGrant> grant = readTokenAnswer(answer);
    if (!grant)
        return done(refusal(kTokenAnswerInvalid));
    // The access token is usable at once, before the store answers. If the write below then fails,
    // the headers() call that led here fails, but the next one finds the token in memory.
    m_accessToken = grant->accessToken;
    m_accessExpiry = m_clock.now() + grant->lifetime;
    if (grant->refreshToken.empty())
        return done(nullptr); // the stored one stays
    m_secrets.write(kRefreshEntry, grant->refreshToken)
        .then([alive = std::weak_ptr<bool>(m_alive), done](const Completion& stored) {
            if (!alive.expired())
                done(stored.error());
        });
}

// Runs in up to three steps: compare the stored address, judge the token's age, refresh if needed.
// Both the fresh and the refreshed path end in give, which reads the token from the member at that
// moment.
void DriveDesktopAuth::headers(const std::string& expectedEmail, HeadersDone done) {
    auto give = [this, alive = std::weak_ptr<bool>(m_alive), done](std::exception_ptr error) {
        if (alive.expired())
            return;
        if (error)
            return done({}, error);
        if (!m_accessToken) // forgotten by a disconnect while the refresh was under way
            return done({}, refusal(kRelinkDrive));
        done({{"Authorization", "Bearer " + QByteArray::fromStdString(*m_accessToken)}}, nullptr);
    };
    auto tokenReady = [this, give] {
        // The margin keeps a token from running out on the way. Were it 60 seconds, a token
        // granted for 3600 would be used up to second 3540 and refreshed after that.
        const bool fresh = m_accessToken && m_accessExpiry && m_clock.now() <= *m_accessExpiry - kRefreshMargin;
        if (fresh)
            return give(nullptr);
        _refresh(give);
    };
    // An empty expected address skips the account check and uses whichever account is linked.
    if (expectedEmail.empty())
        return tokenReady();
    // Uploads go only to the account the backup service recorded, never to one linked since.
    m_secrets.read(
        kEmailEntry, [alive = std::weak_ptr<bool>(m_alive), expectedEmail, tokenReady, done](SecretStore::Read stored) {
            if (alive.expired())
                return;
            // Kept apart from a missing entry: a store that cannot be read says nothing about the
            // link, so the user is not told to link again.
            if (stored.status == SecretStore::Read::Status::Failed)
                return done({}, std::make_exception_ptr(std::runtime_error("secure key storage: " + stored.error)));
            // The comparison is exact, so a difference in letter case alone also counts as another
            // account.
            if (stored.status != SecretStore::Read::Status::Found || stored.value != expectedEmail)
                return done({}, refusal(kRelinkDrive));
            tokenReady();
        });
}

// Trades the stored refresh token for a new access token without looking at the age of the current
// one; headers() decides whether that is due. On success the result reaches the caller through the
// members that _saveTokens() sets, not through done.
void DriveDesktopAuth::_refresh(StepDone done) {
    if (!m_config.usable())
        return done(refusal(m_config.problem));
    m_secrets.read(kRefreshEntry, [this, alive = std::weak_ptr<bool>(m_alive), done](SecretStore::Read stored) {
        if (alive.expired())
            return;
        if (stored.status == SecretStore::Read::Status::Failed)
            return done(std::make_exception_ptr(std::runtime_error("secure key storage: " + stored.error)));
        if (stored.status != SecretStore::Read::Status::Found || stored.value.empty())
            return done(refusal(kRelinkDrive));
        QByteArray form = formBody({
            {"client_id", m_config.clientId},
            {"client_secret", m_config.clientSecret},
            {"refresh_token", fromStd(stored.value)},
            {"grant_type", QStringLiteral("refresh_token")},
        });
        post(m_config.tokenEndpoint, std::move(form),
             [this, alive, done](HttpResponse answer, std::exception_ptr error) {
                 if (alive.expired())
                     return;
                 // Without an answer the permission may well be intact: offline is not revoked.
                 if (error)
                     return done(error);
                 if (answer.status != 200)
                     return done(refusal(kDrivePermissionExpired));
                 _saveTokens(answer.text().toStdString(), done);
             });
    });
}

// Token and expiry go together, so the next headers() call sees no fresh token and refreshes. The
// stored refresh token is untouched, and the account stays linked.
void DriveDesktopAuth::invalidateAccessToken() {
    m_accessToken.reset();
    m_accessExpiry.reset();
}

Completion DriveDesktopAuth::unlinkAccount() {
    // Memory is cleared first, so the old access token is not handed out while the removals run.
    invalidateAccessToken();
    // The callbacks settle a copy of this Completion; the copies share one state, so the caller's
    // returned one settles with them.
    Completion done;
    // The refresh token goes before the address. If its removal fails, both entries remain and
    // unlinking can be tried again. If only the second removal fails, the address is left without
    // a token, and _refresh() answers with a request to link again.
    m_secrets.remove(kRefreshEntry).then([this, alive = std::weak_ptr<bool>(m_alive), done](const Completion& removed) {
        if (alive.expired())
            return;
        if (removed.failed())
            return done.fail(removed.error());
        m_secrets.remove(kEmailEntry).then([done](const Completion& both) { done.settleLike(both); });
    });
    return done;
}

} // namespace korvanta
