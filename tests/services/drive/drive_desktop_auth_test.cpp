// Linking a Google account in the browser, and the Authorization headers handed out afterwards.
#include "drive_fixture.h"
#include "services/drive/drive_messages.h"
#include "services/drive/pkce.h"

#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <set>

using namespace korvanta;
using namespace std::chrono_literals;

namespace {

// Tries a real connection and waits up to two seconds. Any failure to connect counts as closed, a
// refusal and a timeout alike.
bool portIsClosed(quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return !probe.waitForConnected(2000);
}

// Keeps the order of the address and repeats a key that occurs twice, so comparing the list
// catches a reordered, missing or duplicated parameter.
QStringList queryKeys(const QUrl& address) {
    QStringList keys;
    for (const auto& [key, value] : QUrlQuery(address).queryItems())
        keys << key;
    return keys;
}

// The alphabet has 26 + 26 + 10 + 4 = 66 characters. Empty text passes, which is why the callers
// check the length separately.
bool onlyUnreserved(const QString& text) {
    static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~");
    return std::all_of(text.begin(), text.end(), [](QChar c) { return allowed.contains(c); });
}

} // namespace

class DriveDesktopAuthTest : public QObject {
    Q_OBJECT

private slots:
    // Follows one link from the consent address to the closed listener. Values seen at one stage
    // are kept and compared with what arrives at a later one, which ties the stages to the same
    // attempt.
    void linkingRunsTheBrowserFlowAndKeepsTheAccountInSecureStorage() {
        test::DriveFixture f;
        const auto linked = f.link();
        QVERIFY2(!linked.error, linked.message().c_str());
        QCOMPARE(*linked.value, std::string("owner@example.com"));

        // The consent page, with its parameters in order.
        QCOMPARE(f.browser->opened.size(), std::size_t{1});
        const QUrl consent = f.browser->opened.front();
        const QUrlQuery sent(consent);
        QCOMPARE(consent.path(), QStringLiteral("/o/oauth2/v2/auth"));
        QCOMPARE(queryKeys(consent), QStringList({"client_id", "redirect_uri", "response_type", "scope", "access_type",
                                                  "prompt", "code_challenge", "code_challenge_method", "state"}));
        // Full decoding turns the percent-encoded parameter back into plain text, so it can be
        // compared and cut by position.
        const QString redirect = sent.queryItemValue("redirect_uri", QUrl::FullyDecoded);
        QVERIFY(redirect.startsWith("http://127.0.0.1:")); // the address the listener is bound to
        // The prefix is 7 characters of scheme and slashes, 9 of loopback address and 1 colon, 17
        // in all. A redirect ending in :51234 therefore gives 51234. toUShort returns 0 unless the
        // whole remainder is a number, so the next check also fails if a path follows the port.
        const quint16 port = redirect.mid(17).toUShort();
        QVERIFY(port != 0);
        QCOMPARE(sent.queryItemValue("scope", QUrl::FullyDecoded),
                 QStringLiteral("openid email https://www.googleapis.com/auth/drive.appdata"));
        QCOMPARE(sent.queryItemValue("access_type"), QStringLiteral("offline"));
        QCOMPARE(sent.queryItemValue("prompt"), QStringLiteral("consent"));
        const QString state = sent.queryItemValue("state", QUrl::FullyDecoded);
        QCOMPARE(state.size(), 32);
        QVERIFY(onlyUnreserved(state));

        // The code went to the token endpoint with the verifier behind the challenge.
        QCOMPARE(f.google.count("POST", "/token"), 1);
        // Requests are recorded in order of arrival. The exchange is expected second, at index 1,
        // and the account read last.
        const auto exchange = f.google.requests.at(1);
        QCOMPARE(exchange.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        const QUrlQuery form(QString::fromLatin1(exchange.body));
        // A form body has no address of its own. The dummy scheme and question mark turn it into a
        // QUrl, so queryKeys can read it too.
        QCOMPARE(queryKeys(QUrl("x:?" + form.toString())),
                 QStringList({"client_id", "client_secret", "code", "code_verifier", "redirect_uri", "grant_type"}));
        const QString verifier = form.queryItemValue("code_verifier", QUrl::FullyDecoded);
        QCOMPARE(verifier.size(), 64);
        QVERIFY(onlyUnreserved(verifier));
        // Hashing the verifier that was sent has to give the challenge from the consent page. A
        // verifier made anew for the exchange would fail here.
        QCOMPARE(QString::fromStdString(codeChallenge(verifier.toStdString())),
                 sent.queryItemValue("code_challenge", QUrl::FullyDecoded));
        // The exchange repeats the redirect address of the consent page exactly, port included.
        QCOMPARE(form.queryItemValue("redirect_uri", QUrl::FullyDecoded), redirect);
        QCOMPARE(form.queryItemValue("grant_type"), QStringLiteral("authorization_code"));

        // The account was read with the fresh token and both entries are kept.
        QCOMPARE(f.google.requests.back().path, QStringLiteral("/v1/userinfo"));
        QCOMPARE(f.google.requests.back().header("authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(f.secrets.entries.at(DriveDesktopAuth::kRefreshEntry), f.google.lastRefreshToken());
        QCOMPARE(f.secrets.entries.at(DriveDesktopAuth::kEmailEntry), std::string("owner@example.com"));

        // The browser got the success page, and the listener is gone.
        QTRY_VERIFY(f.browser->shownPage.has_value());
        QCOMPARE(*f.browser->shownPage, DriveDesktopAuth::successPage());
        QVERIFY(f.browser->shownPage->contains("<h1>KORVANTA</h1>"));
        QVERIFY(!f.browser->shownPage->contains('\n'));
        QCOMPARE(f.browser->shownContentType, QByteArray("text/html; charset=utf-8"));
        QVERIFY(!f.auth().isLinking());
        QVERIFY(portIsClosed(port));
    }

    // Each row breaks one step and expects the message of that step. The page follows how far the
    // flow got: rows without a code exchange show the failure page or none, while rows that reach
    // the exchange show the success page even though the link fails later. The browser is thus
    // answered on the strength of the redirect, not of the finished link.
    void aFailedLinkGivesItsMessageAndKeepsOnlyWhatEarlierStepsStored() {
        enum class Page { None, Success, Failure };
        struct Case {
            const char* rule;
            // Runs on a fresh fixture before the link starts, so a row changes one thing in an
            // otherwise working setup.
            std::function<void(test::DriveFixture&)> arrange;
            std::string_view message;
            // Counts requests sent to the token endpoint, not tokens granted: the refused exchange
            // is still 1.
            int codeExchanges;
            Page shown; // what the browser was told
        };
        const Case cases[] = {
            {"a state differing in one character is somebody else's redirect",
             [](auto& f) { f.google.stateChangedInLastCharacter = true; }, kLinkCancelled, 0, Page::Failure},
            {"a refusal in the browser carries no code", [](auto& f) { f.google.consentRefused = true; },
             kLinkCancelled, 0, Page::Failure},
            {"without a browser nothing starts", [](auto& f) { f.browser->available = false; }, kBrowserUnavailable, 0,
             Page::None},
            {"a refused code exchange", [](auto& f) { f.google.force("POST", "/token", 400); }, kLinkNotCompleted, 1,
             Page::Success},
            {"a token answer without an access token", [](auto& f) { f.google.tokenAnswerHasAccessToken = false; },
             kTokenAnswerInvalid, 1, Page::Success},
            {"a refused account read keeps nothing", [](auto& f) { f.google.force("GET", "/v1/userinfo", 500); },
             kAccountUnreadable, 1, Page::Success},
            {"an account without an address keeps nothing", [](auto& f) { f.google.accountEmail.clear(); },
             kAccountInvalid, 1, Page::Success},
        };
        for (const Case& c : cases) {
            test::DriveFixture f;
            c.arrange(f);
            const auto linked = f.link();
            // Arrival is checked first, so that a callback that never came is not mistaken for a
            // failure with the wrong message.
            QVERIFY2(linked.arrived, c.rule);
            QVERIFY2(linked.failedWith<StateError>(), c.rule);
            QVERIFY2(linked.message() == c.message, c.rule);
            QVERIFY2(f.google.count("POST", "/token") == c.codeExchanges, c.rule);
            // Holds even for the rows whose tokens were granted. Storage waits until the account
            // has been read and found valid, so no refresh token is left without its address.
            QVERIFY2(f.secrets.entries.empty(), c.rule);
            QVERIFY2(!f.auth().isLinking(), c.rule);
            // With no browser there is no page to wait for, and the wait below would run into its
            // timeout.
            if (c.shown == Page::None) {
                QVERIFY2(!f.browser->shownPage, c.rule);
                continue;
            }
            QTRY_VERIFY2(f.browser->shownPage.has_value(), c.rule);
            const QByteArray& expected =
                c.shown == Page::Success ? DriveDesktopAuth::successPage() : DriveDesktopAuth::failurePage();
            QVERIFY2(*f.browser->shownPage == expected, c.rule);
        }
        // The Arabic word means "successfully", which must not appear on a page that reports a
        // failure.
        QVERIFY(!DriveDesktopAuth::failurePage().contains("بنجاح"));
    }

    void aRelinkWhoseAccountCannotBeReadLeavesTheLinkedAccountWhole() {
        test::DriveFixture f;
        QVERIFY(!f.link().error);
        // A copy, taken while the first account is the one stored, so later writes to the store
        // show up in the comparison.
        const auto before = f.secrets.entries;

        // The owner picks another account, and reading it fails after its tokens were granted.
        f.google.accountEmail = "other@example.com";
        f.google.force("GET", "/v1/userinfo", 500);
        const auto relinked = f.link();
        QCOMPARE(relinked.message(), std::string(kAccountUnreadable));
        // Two grants prove that the second exchange succeeded and that the failure came after it.
        QCOMPARE(f.google.tokensIssued(), 2);

        // Address and refresh token are still the first account's, and so is the access token used.
        QCOMPARE(f.secrets.entries, before);
        // Still access-1: the token granted to the second attempt was not kept in memory either.
        // Mixing it with the first account's address would give that account's requests another
        // account's token.
        QCOMPARE(bearer(f.headers("owner@example.com")), QByteArray("Bearer access-1"));
        // Dropping the access token forces the next call to refresh, which reveals the refresh
        // token in use. The returned headers do not matter here, just the form that was posted.
        f.auth().invalidateAccessToken();
        f.headers("owner@example.com");
        const QUrlQuery refresh(QString::fromLatin1(f.google.requests.back().body));
        QCOMPARE(refresh.queryItemValue("refresh_token", QUrl::FullyDecoded).toStdString(),
                 before.at(DriveDesktopAuth::kRefreshEntry));
    }

    void aRequestOtherThanTheRedirectGetsTheFailurePage() {
        test::DriveFixture f;
        // The browser notes the address but does not visit it, so the link stays waiting and the
        // test can play the browser itself.
        f.browser->follows = false;
        test::Outcome<std::string> linked;
        f.auth().linkAccount(linked.callback());
        const QString redirect = QUrlQuery(f.browser->opened.at(0)).queryItemValue("redirect_uri", QUrl::FullyDecoded);

        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, redirect.mid(17).toUShort());
        QVERIFY(probe.waitForConnected(5000));
        // The path and the presence of a code look like the real redirect, and the state is what
        // differs. The empty line ends the request headers.
        probe.write("GET /?code=abc&state=not-the-one-sent HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray page;
        // Each try appends what has arrived since the last one, because the answer may come in
        // several pieces.
        QTRY_VERIFY((page += probe.readAll()).contains("</body>"));
        QVERIFY(page.startsWith("HTTP/1.1 400 "));
        QVERIFY(page.endsWith(DriveDesktopAuth::failurePage()));
        // One wrong request ends the attempt: the link reports at once and does not go on waiting
        // for a better redirect.
        QVERIFY(linked.wait());
        QCOMPARE(linked.message(), std::string(kLinkCancelled));
        QCOMPARE(f.google.count("POST", "/token"), 0);
    }

    void linkingGivesUpAfter180SecondsAndClosesTheListener() {
        test::DriveFixture f;
        f.browser->follows = false;
        test::Outcome<std::string> linked;
        f.auth().linkAccount(linked.callback());
        const quint16 port =
            QUrlQuery(f.browser->opened.at(0)).queryItemValue("redirect_uri", QUrl::FullyDecoded).mid(17).toUShort();
        // The clock is moved by hand, so the three minutes cost no real time. At 179 seconds the
        // link must still be open, and one second more lands exactly on the limit.
        f.timers.advance(179s);
        QVERIFY(!linked.arrived);
        QVERIFY(f.auth().isLinking());
        f.timers.advance(1s);
        // Checked without waiting, since the timeout is reported while the timers are being
        // advanced.
        QVERIFY(linked.arrived);
        QCOMPARE(linked.message(), std::string(kLinkTimedOut));
        QVERIFY(portIsClosed(port));
        QCOMPARE(f.google.count("POST", "/token"), 0);
    }

    void anIdleConnectionDoesNotHoldBackTheRedirectAndIsDroppedAfterIt() {
        test::DriveFixture f;
        // The browser also holds open a connection on which it sends nothing. A listener that
        // served the first connection alone would wait on that one and miss the redirect.
        f.browser->preconnects = true;
        const auto linked = f.link();
        QVERIFY2(!linked.error, linked.message().c_str());
        // The close travels through the event loop, so the state is polled until it changes.
        QTRY_COMPARE(f.browser->idle.state(), QAbstractSocket::UnconnectedState);
    }

    void aSecondLinkCancelsTheOneStillWaiting() {
        test::DriveFixture f;
        f.browser->follows = false;
        test::Outcome<std::string> first;
        f.auth().linkAccount(first.callback());
        QVERIFY(f.auth().isLinking());
        // The browser follows again from here on, so the second link can finish while the first
        // never gets its redirect.
        f.browser->follows = true;
        const auto second = f.link();
        QCOMPARE(first.message(), std::string(kLinkCancelled));
        QCOMPARE(*second.value, std::string("owner@example.com"));
        // 200 seconds is past the limit of 180. A timer left over from the first link would fire
        // now and replace its message with the timeout.
        f.timers.advance(200s); // the first one's time limit no longer reports anything
        QCOMPARE(first.message(), std::string(kLinkCancelled));
    }

    void aTokenWithoutLifetimeLastsAnHourAndIsRefreshedFrom120SecondsBefore() {
        test::DriveFixture f;
        f.google.tokenAnswerHasExpiresIn = false;
        QVERIFY(!f.link().error);
        // Linking has already made one exchange, so the later counts are measured from here.
        const int exchanges = f.google.count("POST", "/token");

        // 3600 - 120 = 3480 seconds after the link, exactly 120 seconds of life remain and the
        // token is still used. One second later 119 remain, and the next call refreshes first.
        f.timers.advance(3600s - 120s);
        QCOMPARE(bearer(f.headers("owner@example.com")), QByteArray("Bearer access-1"));
        QCOMPARE(f.google.count("POST", "/token"), exchanges);

        f.timers.advance(1s);
        QCOMPARE(bearer(f.headers("owner@example.com")), QByteArray("Bearer access-2"));
        QCOMPARE(f.google.count("POST", "/token"), exchanges + 1);
        const QUrlQuery form(QString::fromLatin1(f.google.requests.back().body));
        QCOMPARE(form.queryItemValue("grant_type"), QStringLiteral("refresh_token"));
        QCOMPARE(form.queryItemValue("refresh_token", QUrl::FullyDecoded).toStdString(), f.google.lastRefreshToken());
    }

    void aRefreshAnswerWithoutRefreshTokenKeepsTheStoredOne() {
        test::DriveFixture f;
        QVERIFY(!f.link().error);
        const std::string first = f.secrets.entries.at(DriveDesktopAuth::kRefreshEntry);

        // Without this the cached access token would be handed out and no refresh would take
        // place.
        f.auth().invalidateAccessToken();
        QCOMPARE(bearer(f.headers({})), QByteArray("Bearer access-2"));
        QCOMPARE(f.secrets.entries.at(DriveDesktopAuth::kRefreshEntry), first);

        f.google.refreshAnswerHasRefreshToken = true; // a rotated token replaces the stored one
        f.auth().invalidateAccessToken();
        QCOMPARE(bearer(f.headers({})), QByteArray("Bearer access-3"));
        QCOMPARE(f.secrets.entries.at(DriveDesktopAuth::kRefreshEntry), f.google.lastRefreshToken());
        // Makes sure that the fake really issued a new token. If it had repeated the old one, the
        // comparison above would prove nothing.
        QVERIFY(f.google.lastRefreshToken() != first);
    }

    void headersForAnotherAccountOrAfterUnlinkingAreRefusedWithoutARequest() {
        {
            test::DriveFixture f;
            QVERIFY(!f.link().error); // holds a valid access token for owner@example.com
            // Changes the stored address behind the client's back while its access token is still
            // valid. The refusal shows that the stored address is checked before a cached token is
            // handed out.
            f.secrets.entries[DriveDesktopAuth::kEmailEntry] = "someone-else@example.com";
            const int before = f.google.count();
            const auto given = f.headers("owner@example.com");
            QCOMPARE(given.message(), std::string(kRelinkDrive));
            QCOMPARE(f.google.count(), before);
        }
        {
            test::DriveFixture f;
            QVERIFY(!f.link().error);
            QVERIFY(test::settled(f.auth().unlinkAccount()));
            QVERIFY(f.secrets.entries.empty());
            const int before = f.google.count();
            // Once unlinked, a call is refused whether or not it names an account, and the count
            // below shows that no refresh was tried.
            QCOMPARE(f.headers("owner@example.com").message(), std::string(kRelinkDrive));
            QCOMPARE(f.headers({}).message(), std::string(kRelinkDrive));
            QCOMPARE(f.google.count(), before);
        }
    }

    void aRevokedPermissionAsksToLinkAgain() {
        test::DriveFixture f;
        QVERIFY(!f.link().error);
        f.google.revokeRefreshTokens();
        // The access token from linking would still be accepted as valid, so it is dropped to make
        // the client meet the revoked refresh token.
        f.auth().invalidateAccessToken();
        QCOMPARE(f.headers("owner@example.com").message(), std::string(kDrivePermissionExpired));
    }

    void withoutConfigurationNothingStartsAndTheReasonIsGiven() {
        test::DriveFixture f;
        DriveConfig incomplete = test::fakeGoogleConfig(f.google);
        incomplete.clientSecret.clear();
        incomplete.problem = "configuration missing";
        // Replaces both the client and its browser, so the check on opened addresses looks at the
        // new browser.
        f.makeDrive(incomplete);
        const auto linked = f.link();
        QCOMPARE(linked.message(), std::string("configuration missing"));
        QVERIFY(f.browser->opened.empty());
        QCOMPARE(f.google.count(), 0);
    }

    void theRandomTextsUseEveryUnreservedCharacter() {
        // 66 characters over 20000 draws: each should turn up; a biased or truncated alphabet would not.
        const std::string text = unreservedRandomText(20000);
        QCOMPARE(text.size(), std::size_t{20000});
        QVERIFY(onlyUnreserved(QString::fromStdString(text)));
        QCOMPARE(std::set<char>(text.begin(), text.end()).size(), std::size_t{66});
        // Two independent texts of 32 characters matching by chance is just as unlikely, so
        // equality would mean a repeated sequence.
        QVERIFY(unreservedRandomText(32) != unreservedRandomText(32));
    }
};

// Supplies a QCoreApplication without a display. The sockets and the waiting macros depend on its
// event loop.
QTEST_GUILESS_MAIN(DriveDesktopAuthTest)
#include "drive_desktop_auth_test.moc"
