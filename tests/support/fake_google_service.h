#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QTcpSocket;

namespace korvanta::test {

// Google's sign-in and Drive, as far as the backups use them, served over plain HTTP on
// 127.0.0.1 for the tests: the consent page (which redirects at once, like a user who agrees),
// the token and userinfo endpoints with real PKCE and client checks, and the Drive calls
// (resumable upload, list with page tokens, download, delete) on an in-memory folder. Every
// request is recorded; answers can be forced or held back to play failures and silence.
class FakeGoogleService {
public:
    static constexpr char kClientId[] = "test-client.apps.example";
    static constexpr char kClientSecret[] = "test-client-secret";

    struct Request {
        QByteArray method;
        QString path;
        QUrlQuery query;
        std::map<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;

        QString queryValue(const QString& key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
        QByteArray header(const QByteArray& name) const {
            const auto it = headers.find(name.toLower());
            return it == headers.end() ? QByteArray() : it->second;
        }
    };

    struct File {
        std::string id;
        std::string name;
        std::string createdTime;
        Json appProperties = Json::object();
        QByteArray content;
        Json metadata = Json::object(); // as the upload sent it
    };

    FakeGoogleService();
    ~FakeGoogleService();

    QUrl address(const QString& path) const;
    quint16 port() const { return m_server.serverPort(); }

    // Requests seen so far, optionally only those of one method on paths starting with prefix.
    std::vector<Request> requests;
    int count(const QByteArray& method, const QString& pathPrefix) const;
    int count() const { return static_cast<int>(requests.size()); }

    // The next `times` requests of method on paths starting with prefix get status (and an empty
    // JSON body) instead of their answer; status 0 holds them without any answer.
    void force(const QByteArray& method, const QString& pathPrefix, int status, int times = 1);

    // Sign-in.
    std::string accountEmail = "owner@example.com";
    bool tokenAnswerHasExpiresIn = true;
    bool tokenAnswerHasRefreshToken = true;
    bool tokenAnswerHasAccessToken = true;
    bool refreshAnswerHasRefreshToken = false;
    bool stateChangedInLastCharacter = false; // the redirect's state differs from the one sent in one character
    bool consentRefused = false;              // the user pressed "cancel": error=access_denied and no code
    // Forgets every access token given out so far (the next Drive call answers 401).
    void expireAccessTokens() { m_accessTokens.clear(); }
    void revokeRefreshTokens() { m_refreshTokens.clear(); }
    std::string lastRefreshToken() const { return m_lastRefreshToken; }
    int tokensIssued() const { return m_tokenCounter; }

    // A slow line: when readPace is set before the requests, every connection reads at most that
    // many bytes each time the test calls drip(), which gives the number of bytes read.
    qint64 readPace = 0;
    qint64 drip();
    // A server that hangs: a PUT carrying a whole upload's content is no longer read after this
    // many bytes of it; what arrived stays in the session, as Drive keeps it.
    qint64 stallUploadsAfter = -1;
    // Bytes of content held by upload sessions not yet complete.
    qsizetype heldBytes() const {
        qsizetype held = 0;
        for (const auto& [session, bytes] : m_sessionBytes)
            held += bytes.size();
        return held;
    }

    // Drive.
    std::vector<File> files;        // kept in upload order
    QString uploadLocationOverride; // when set, the upload session address given out
    bool uploadLocationMissing = false;
    File& addFile(const std::string& device, std::int64_t generation);   // created one minute after the last
    std::vector<std::string> fileIdsOf(const std::string& device) const; // newest first

private:
    void accept();
    void read(QTcpSocket* socket);
    qint64 stallRoom(const QByteArray& buffer) const; // bytes that may still be read; -1 for any
    void notePartialUpload(const QByteArray& buffer);
    void serveContent(QTcpSocket* socket, const Request& request);
    void serve(QTcpSocket* socket, const Request& request);
    void reply(QTcpSocket* socket, int status, const QByteArray& body,
               const QByteArray& contentType = "application/json",
               const std::vector<std::pair<QByteArray, QByteArray>>& extraHeaders = {});
    bool authorised(const Request& request) const;
    void serveConsent(QTcpSocket* socket, const Request& request);
    void serveToken(QTcpSocket* socket, const Request& request);
    void serveDrive(QTcpSocket* socket, const Request& request);
    std::string nextCreatedTime();
    std::string issueAccessToken();

    struct Forced {
        QByteArray method;
        QString pathPrefix;
        int status;
        int times;
    };

    QTcpServer m_server;
    std::map<QTcpSocket*, QByteArray> m_buffers;
    std::map<QTcpSocket*, qint64> m_allowance; // bytes each connection may still read, with readPace
    qint64 m_bytesRead = 0;
    std::vector<Forced> m_forced;
    // Sign-in state.
    std::map<std::string, std::pair<std::string, std::string>> m_codes; // code -> (challenge, redirect)
    std::set<std::string> m_accessTokens;
    std::set<std::string> m_refreshTokens;
    std::string m_lastRefreshToken;
    int m_tokenCounter = 0;
    int m_codeCounter = 0;
    // Drive state.
    std::map<std::string, Json> m_sessions;           // upload session id -> metadata
    std::map<std::string, QByteArray> m_sessionBytes; // upload session id -> content received so far
    int m_fileCounter = 0;
    int m_sessionCounter = 0;
    std::int64_t m_minutes = 0;
};

} // namespace korvanta::test
