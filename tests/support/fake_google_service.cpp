/*
 * Plays Google's sign-in and Drive services on a loopback port, inside the Qt event loop. Bytes
 * from each connection gather in a buffer of its own until a whole request is there; the request
 * is then recorded and answered, first by the forced answers, then by the matching endpoint.
 * Sign-in goes in order: consent issues a code, the code buys tokens, and the other endpoints ask
 * for an access token. An upload opens a session with its metadata, and content sent to that
 * session becomes a file once all of it has arrived.
 */
#include "support/fake_google_service.h"

#include "core/base64.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTcpSocket>
#include <QTimeZone>

#include <algorithm>
#include <stdexcept>

namespace korvanta::test {
namespace {

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 308:
        return "Resume Incomplete";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

QByteArray jsonBody(const Json& value) {
    return QByteArray::fromStdString(value.dump());
}

std::string s256(const QString& verifier) {
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return encodeBase64Url(std::string_view(digest.constData(), static_cast<std::size_t>(digest.size())));
}

} // namespace

// Port 0 lets the system pick a free port, so several instances can run side by side.
FakeGoogleService::FakeGoogleService() {
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the fake Google service could not listen");
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
}

FakeGoogleService::~FakeGoogleService() {
    m_server.close();
}

QUrl FakeGoogleService::address(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

// The path is matched as a prefix: /drive/v3/files also counts requests for /drive/v3/files/file1.
// Requests that got a forced answer count too, as they are recorded before they are served.
int FakeGoogleService::count(const QByteArray& method, const QString& pathPrefix) const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(), [&](const Request& request) {
        return request.method == method && request.path.startsWith(pathPrefix);
    }));
}

// Rules are tried in the order they were added, and a match uses up one of its times: with times 2
// the third such request gets the normal answer. With 0 the countdown passes zero and the rule
// stays.
void FakeGoogleService::force(const QByteArray& method, const QString& pathPrefix, int status, int times) {
    m_forced.push_back({method, pathPrefix, status, times});
}

// Each call is one minute later than the last, so files made here do not share a time. The text
// has a fixed width and is in UTC, so comparing it as text gives the order in time, which the
// sorting of files relies on.
std::string FakeGoogleService::nextCreatedTime() {
    const QDateTime start(QDate(2026, 3, 1), QTime(0, 0), QTimeZone::utc());
    return start.addSecs(60 * m_minutes++).toString(Qt::ISODateWithMs).toStdString();
}

// Puts a file in place without an upload. The counter is shared with uploads, so ids stay
// distinct, and the generation is kept as text, as Drive's appProperties hold strings. The
// reference points into files: be done with it before files are added or removed.
FakeGoogleService::File& FakeGoogleService::addFile(const std::string& device, std::int64_t generation) {
    File file;
    file.id = "file" + std::to_string(++m_fileCounter);
    file.createdTime = nextCreatedTime();
    file.name =
        "korvanta-" + device + "-" + std::to_string(generation) + "-" + std::to_string(m_fileCounter) + ".krbackup";
    file.appProperties = Json{{"device", device}, {"generation", std::to_string(generation)}};
    file.content = QByteArray::fromStdString("envelope of " + file.name);
    files.push_back(std::move(file));
    return files.back();
}

std::vector<std::string> FakeGoogleService::fileIdsOf(const std::string& device) const {
    std::vector<const File*> found;
    for (const File& file : files)
        if (file.appProperties.value("device", "") == device)
            found.push_back(&file);
    std::sort(found.begin(), found.end(), [](const File* a, const File* b) { return a->createdTime > b->createdTime; });
    std::vector<std::string> ids;
    for (const File* file : found)
        ids.push_back(file->id);
    return ids;
}

namespace {

// The request head at the start of buffer; its end (past the blank line) in headEnd, -1 when incomplete.
FakeGoogleService::Request parseHead(const QByteArray& buffer, qsizetype& headEnd) {
    FakeGoogleService::Request request;
    // For GET /token HTTP/1.1 with no headers the blank line is found at 19, and 4 more bytes give
    // a head of 23. An incomplete head returns an empty request, which callers must tell by
    // headEnd.
    headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QUrl target(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(requestLine.value(1)));
    request.path = target.path();
    request.query = QUrlQuery(target);
    // Names are stored in lower case because HTTP header names ignore case. Only the first colon
    // splits, which keeps values such as a host with a port whole; a repeated header keeps its
    // last value.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    headEnd += 4;
    return request;
}

// Resumed content and questions about progress carry Content-Range and do not count, so they get
// through while a stall is set for the first attempt.
bool isWholeContent(const FakeGoogleService::Request& request) {
    return request.method == "PUT" && !request.queryValue(QStringLiteral("upload_id")).isEmpty() &&
           request.header("content-range").isEmpty();
}

} // namespace

void FakeGoogleService::accept() {
    // One signal can stand for several waiting connections, hence the loop. On disconnect the
    // entries go with the socket, since a later socket could get the same address and would
    // inherit them.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, &m_server, [this, socket] { read(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, &m_server, [this, socket] {
            m_buffers.erase(socket);
            m_allowance.erase(socket);
            socket->deleteLater();
        });
    }
}

// Gives each open connection readPace bytes and reads at once, because bytes already waiting may
// not raise readyRead again. Unused allowance is dropped. With a pace of 1000 and two connections
// sending, one call returns at most 2000.
qint64 FakeGoogleService::drip() {
    const qint64 before = m_bytesRead;
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>()) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            continue;
        m_allowance[socket] = readPace;
        read(socket);
        m_allowance[socket] = 0; // nothing more until the next drip
    }
    return m_bytesRead - before;
}

// How many more body bytes may be read, or -1 for no limit from here. With stallUploadsAfter at
// 1000 and 400 body bytes in the buffer it is 600; at 1000 it is 0 and reading stops.
qint64 FakeGoogleService::stallRoom(const QByteArray& buffer) const {
    if (stallUploadsAfter < 0)
        return -1;
    qsizetype headEnd = 0;
    const Request request = parseHead(buffer, headEnd);
    if (headEnd <= 0 || !isWholeContent(request))
        return -1;
    return std::max<qint64>(0, stallUploadsAfter - (buffer.size() - headEnd));
}

void FakeGoogleService::notePartialUpload(const QByteArray& buffer) {
    qsizetype headEnd = 0;
    const Request request = parseHead(buffer, headEnd);
    if (headEnd <= 0 || !isWholeContent(request))
        return;
    const std::string session = request.queryValue(QStringLiteral("upload_id")).toStdString();
    // The buffer holds the body from its start, so it replaces the session's bytes instead of
    // being added. The check keeps an unknown id from creating an entry.
    if (m_sessions.count(session) == 1)
        m_sessionBytes[session] = buffer.mid(headEnd, request.header("content-length").toLongLong());
}

void FakeGoogleService::read(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    // Unread bytes must stay with the sender, also on a connection opened before the line slowed down.
    if ((readPace > 0 || stallUploadsAfter >= 0) && socket->readBufferSize() == 0)
        socket->setReadBufferSize(readPace > 0 ? readPace : 16 * 1024);
    for (;;) {
        qint64 room = readPace > 0 ? m_allowance[socket] : socket->bytesAvailable();
        // Until the head is in, a stalling server reads in small steps so as not to pass the stall point.
        const qint64 stall = stallRoom(buffer);
        if (stall >= 0)
            room = std::min(room, stall);
        else if (stallUploadsAfter >= 0 && buffer.indexOf("\r\n\r\n") < 0)
            room = std::min<qint64>(room, 1);
        const QByteArray chunk = socket->read(room);
        if (chunk.isEmpty())
            break;
        m_bytesRead += chunk.size();
        if (readPace > 0)
            m_allowance[socket] -= chunk.size();
        buffer += chunk;
        // With no limit set, one read has taken all there was. With a limit the loop goes on until
        // the room or the bytes run out, which the one-byte steps through the head need.
        if (stallUploadsAfter < 0 && readPace == 0)
            break;
    }
    // A connection may carry several requests, so each whole one is served and the rest stays for
    // the next read. A missing Content-Length counts as 0. With a head of 200 bytes and a length
    // of 500, nothing is served below 700 bytes.
    for (;;) {
        qsizetype headEnd = 0;
        Request request = parseHead(buffer, headEnd);
        if (headEnd < 0)
            return;
        const qsizetype length = request.header("content-length").toLongLong();
        if (buffer.size() < headEnd + length) {
            if (stallUploadsAfter >= 0)
                notePartialUpload(buffer); // what a connection cut off now would leave in the session
            return;
        }
        request.body = buffer.mid(headEnd, length);
        buffer.remove(0, headEnd + length);
        requests.push_back(request);
        serve(socket, request);
    }
}

void FakeGoogleService::reply(QTcpSocket* socket, int status, const QByteArray& body, const QByteArray& contentType,
                              const std::vector<std::pair<QByteArray, QByteArray>>& extraHeaders) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " " + reason(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const auto& [name, value] : extraHeaders)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n" + body);
}

void FakeGoogleService::serve(QTcpSocket* socket, const Request& request) {
    for (auto it = m_forced.begin(); it != m_forced.end(); ++it) {
        if (it->method != request.method || !request.path.startsWith(it->pathPrefix))
            continue;
        // Copied first because erasing the rule ends its life; the loop is left straight after, as
        // the iterator is no longer valid. A status of 0 sends nothing and leaves the client
        // waiting on an open connection.
        const int status = it->status;
        if (--it->times == 0)
            m_forced.erase(it);
        if (status != 0)
            reply(socket, status, "{}");
        return;
    }
    if (request.path == QLatin1String("/o/oauth2/v2/auth"))
        return serveConsent(socket, request);
    if (request.path == QLatin1String("/token"))
        return serveToken(socket, request);
    if (!authorised(request))
        return reply(socket, 401, jsonBody({{"error", "unauthenticated"}}));
    if (request.path == QLatin1String("/v1/userinfo"))
        return reply(socket, 200, jsonBody({{"sub", "1"}, {"email", accountEmail}, {"email_verified", true}}),
                     "application/json; charset=UTF-8");
    serveDrive(socket, request);
}

// Seven characters are skipped for the scheme and its space. Time plays no part: the expires_in
// sent to the client does not end a token here.
bool FakeGoogleService::authorised(const Request& request) const {
    const QByteArray authorization = request.header("authorization");
    return authorization.startsWith("Bearer ") && m_accessTokens.count(authorization.mid(7).toStdString()) == 1;
}

void FakeGoogleService::serveConsent(QTcpSocket* socket, const Request& request) {
    const QString redirect = request.queryValue(QStringLiteral("redirect_uri"));
    if (request.queryValue(QStringLiteral("client_id")) != QLatin1String(kClientId) ||
        request.queryValue(QStringLiteral("code_challenge_method")) != QLatin1String("S256") ||
        request.queryValue(QStringLiteral("response_type")) != QLatin1String("code") || redirect.isEmpty())
        return reply(socket, 400, jsonBody({{"error", "invalid_request"}}));
    QString state = request.queryValue(QStringLiteral("state"));
    // The changed state has to differ from the one sent: one ending in a gets b, any other gets a,
    // so xyz becomes xya and xya becomes xyb.
    if (stateChangedInLastCharacter && !state.isEmpty())
        state = state.chopped(1) + (state.endsWith(QLatin1Char('a')) ? QLatin1Char('b') : QLatin1Char('a'));
    QUrlQuery answer;
    if (consentRefused) {
        answer.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
    } else {
        const std::string code = "code-" + std::to_string(++m_codeCounter);
        m_codes[code] = {request.queryValue(QStringLiteral("code_challenge")).toStdString(), redirect.toStdString()};
        answer.addQueryItem(QStringLiteral("code"), QString::fromStdString(code));
    }
    answer.addQueryItem(QStringLiteral("state"), state); // unreserved characters only
    // The redirect address must come without a query, as the question mark is added here. A
    // refusal is sent the same way, with error in place of code.
    reply(socket, 302, {}, "text/html",
          {{"Location", (redirect + QLatin1Char('?') + answer.toString(QUrl::FullyEncoded)).toUtf8()}});
}

std::string FakeGoogleService::issueAccessToken() {
    const std::string token = "access-" + std::to_string(++m_tokenCounter);
    m_accessTokens.insert(token);
    return token;
}

void FakeGoogleService::serveToken(QTcpSocket* socket, const Request& request) {
    const QUrlQuery form(QString::fromLatin1(request.body));
    auto field = [&](const char* key) { return form.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded); };
    if (request.method != "POST" || !request.header("content-type").startsWith("application/x-www-form-urlencoded") ||
        field("client_id") != QLatin1String(kClientId) || field("client_secret") != QLatin1String(kClientSecret))
        return reply(socket, 401, jsonBody({{"error", "invalid_client"}}));

    Json answer = Json::object();
    if (field("grant_type") == QLatin1String("authorization_code")) {
        const auto code = m_codes.find(field("code").toStdString());
        // A code is good only with the redirect address it was issued for and a verifier whose
        // S256 form equals the stored challenge. A failed try leaves it in place; a successful one
        // removes it, so a second exchange gets invalid_grant.
        if (code == m_codes.end() || code->second.second != field("redirect_uri").toStdString() ||
            code->second.first != s256(field("code_verifier")))
            return reply(socket, 400, jsonBody({{"error", "invalid_grant"}}));
        m_codes.erase(code);
        if (tokenAnswerHasAccessToken)
            answer["access_token"] = issueAccessToken();
        if (tokenAnswerHasExpiresIn)
            answer["expires_in"] = 3600;
        if (tokenAnswerHasRefreshToken) {
            m_lastRefreshToken = "refresh-" + std::to_string(m_tokenCounter);
            m_refreshTokens.insert(m_lastRefreshToken);
            answer["refresh_token"] = m_lastRefreshToken;
        }
    } else if (field("grant_type") == QLatin1String("refresh_token")) {
        if (m_refreshTokens.count(field("refresh_token").toStdString()) == 0)
            return reply(socket, 400, jsonBody({{"error", "invalid_grant"}}));
        answer["access_token"] = issueAccessToken();
        if (tokenAnswerHasExpiresIn)
            answer["expires_in"] = 3600;
        // A new refresh token is added to the known ones, and the one just used stays valid.
        if (refreshAnswerHasRefreshToken) {
            m_lastRefreshToken = "refresh-" + std::to_string(m_tokenCounter);
            m_refreshTokens.insert(m_lastRefreshToken);
            answer["refresh_token"] = m_lastRefreshToken;
        }
    } else {
        return reply(socket, 400, jsonBody({{"error", "unsupported_grant_type"}}));
    }
    answer["token_type"] = "Bearer";
    reply(socket, 200, jsonBody(answer), "application/json; charset=utf-8");
}

// Content for a resumable session: whole, or from an offset ("Content-Range: bytes FIRST-LAST/SIZE"),
// or only the question how much arrived ("bytes */SIZE"), answered with 308 and the Range held.
void FakeGoogleService::serveContent(QTcpSocket* socket, const Request& request) {
    const std::string id = request.queryValue(QStringLiteral("upload_id")).toStdString();
    const auto session = m_sessions.find(id);
    if (session == m_sessions.end())
        return reply(socket, 404, "{}");
    QByteArray& received = m_sessionBytes[id];
    const QByteArray range = request.header("content-range");
    qsizetype size = request.body.size();
    if (range.isEmpty()) {
        received = request.body;
    } else {
        // For bytes 500-999/1000 the parts are 500-999 and 1000. value(1) gives an empty text when
        // the slash is absent, so the size can be read before the form is checked.
        const QList<QByteArray> parts = range.mid(6).split('/');
        size = parts.value(1).toLongLong();
        if (!range.startsWith("bytes ") || parts.size() != 2)
            return reply(socket, 400, "{}");
        if (parts[0] != "*") {
            if (parts[0].split('-').value(0).toLongLong() != received.size())
                return reply(socket, 400, jsonBody({{"error", "content does not continue what arrived"}}));
            received += request.body;
        }
    }
    // With 500 of 1000 bytes held the Range is bytes=0-499, its end being the last byte held. With
    // nothing held the header is left out, as no range can say zero bytes. A question asked when
    // all bytes are there goes on and creates the file.
    if (received.size() < size) {
        std::vector<std::pair<QByteArray, QByteArray>> held;
        if (!received.isEmpty())
            held.emplace_back("Range", "bytes=0-" + QByteArray::number(received.size() - 1));
        return reply(socket, 308, {}, "text/plain", held);
    }
    File file;
    file.id = "file" + std::to_string(++m_fileCounter);
    file.name = session->second.value("name", "");
    file.createdTime = nextCreatedTime();
    file.appProperties = session->second.value("appProperties", Json::object());
    file.metadata = session->second;
    file.content = received;
    // Only now, since session and received refer into these maps and were still being read above.
    m_sessions.erase(session);
    m_sessionBytes.erase(id);
    files.push_back(file);
    reply(socket, 200, jsonBody({{"id", file.id}}));
}

void FakeGoogleService::serveDrive(QTcpSocket* socket, const Request& request) {
    const QString filesPath = QStringLiteral("/drive/v3/files");
    if (request.method == "POST" && request.path == QLatin1String("/upload/drive/v3/files") &&
        request.queryValue(QStringLiteral("uploadType")) == QLatin1String("resumable")) {
        const Json metadata = Json::parse(request.body.toStdString(), nullptr, false);
        if (!metadata.is_object())
            return reply(socket, 400, jsonBody({{"error", "bad metadata"}}));
        const std::string session = std::to_string(++m_sessionCounter);
        m_sessions[session] = metadata;
        QUrl location = address(QStringLiteral("/upload/drive/v3/files"));
        location.setQuery(QStringLiteral("uploadType=resumable&upload_id=") + QString::fromStdString(session));
        if (uploadLocationMissing)
            return reply(socket, 200, {});
        const QString given = uploadLocationOverride.isEmpty() ? location.toString() : uploadLocationOverride;
        return reply(socket, 200, {}, "text/plain", {{"Location", given.toUtf8()}});
    }
    if (request.method == "PUT" && request.path == QLatin1String("/upload/drive/v3/files"))
        return serveContent(socket, request);
    if (request.method == "GET" && request.path == filesPath) {
        // The query is compared as text, not interpreted; the filter and the order below are
        // written to match it, so a client that changes its query needs a change here too.
        if (request.queryValue(QStringLiteral("spaces")) != QLatin1String("appDataFolder") ||
            request.queryValue(QStringLiteral("q")) != QLatin1String("trashed = false and name contains 'korvanta-'") ||
            request.queryValue(QStringLiteral("orderBy")) != QLatin1String("createdTime desc"))
            return reply(socket, 400, jsonBody({{"error", "unexpected query"}}));
        std::vector<const File*> listed;
        for (const File& file : files)
            if (file.name.find("korvanta-") != std::string::npos)
                listed.push_back(&file);
        std::sort(listed.begin(), listed.end(),
                  [](const File* a, const File* b) { return a->createdTime > b->createdTime; });
        // A missing pageSize reads as 0 and becomes 1; a missing pageToken reads as 0, the first
        // page. The token is an offset: five files at pageSize 2 give tokens 2 and 4, and the
        // third page holds one file and no token.
        const int pageSize = std::clamp(request.queryValue(QStringLiteral("pageSize")).toInt(), 1, 1000);
        const int offset = request.queryValue(QStringLiteral("pageToken")).toInt();
        Json page = Json{{"files", Json::array()}};
        for (int i = offset; i < std::min<int>(offset + pageSize, static_cast<int>(listed.size())); ++i)
            page["files"].push_back(Json{{"id", listed[i]->id},
                                         {"name", listed[i]->name},
                                         {"createdTime", listed[i]->createdTime},
                                         {"appProperties", listed[i]->appProperties}});
        if (offset + pageSize < static_cast<int>(listed.size()))
            page["nextPageToken"] = std::to_string(offset + pageSize);
        return reply(socket, 200, jsonBody(page), "application/json; charset=UTF-8");
    }
    if (request.path.startsWith(filesPath + QLatin1Char('/'))) {
        const std::string id = request.path.mid(filesPath.size() + 1).toStdString();
        const auto file = std::find_if(files.begin(), files.end(), [&](const File& f) { return f.id == id; });
        if (file == files.end())
            return reply(socket, 404, jsonBody({{"error", "not found"}}));
        // Content is given only with alt=media; a GET without it falls through to the 404 at the
        // end.
        if (request.method == "GET" && request.queryValue(QStringLiteral("alt")) == QLatin1String("media"))
            return reply(socket, 200, file->content, "application/octet-stream");
        if (request.method == "DELETE") {
            files.erase(file);
            return reply(socket, 204, {});
        }
    }
    reply(socket, 404, jsonBody({{"error", "no such call"}}));
}

} // namespace korvanta::test
