/*
 * Keeps encrypted backups in the application data folder of a Google Drive account: it uploads,
 * lists, prunes and downloads them. API requests pass through _send and attempt, which add the
 * authorization headers, retry once after a 401 and turn other bad statuses into refusals. An
 * upload opens a resumable session, sends the content, resumes it after an interruption, and then
 * prunes older files of the same device. The steps are chained callbacks, not blocking calls. Each
 * asynchronous callback first checks a weak reference to m_alive and, once the object is gone,
 * returns without reporting a result.
 */
#include "services/drive/drive_backup.h"

#include "core/format_error.h"
#include "core/json.h"
#include "core/json_reader.h"
#include "core/state_error.h"
#include "core/utf8.h"
#include "services/drive/browser_launcher.h"
#include "services/drive/drive_messages.h"

#include <optional>
#include <regex>

namespace korvanta {
namespace {

// A 403 has its own message; other statuses show their number, so a 500 appears as "(500)" in the
// text.
std::exception_ptr statusRefusal(int status) {
    if (status == 403)
        return refusal(kDriveForbidden);
    return refusal("تعذر إكمال النسخ على Google Drive (" + std::to_string(status) + ")؛ سيعاد المحاولة");
}

// Device "pc1", generation 42 and time 1769882709123 give
// "korvanta-pc1-42-1769882709123.krbackup". The listing query searches for "korvanta-", so the
// prefix must match there.
std::string backupFileName(const std::string& deviceId, std::int64_t generation, std::int64_t milliseconds) {
    return "korvanta-" + deviceId + "-" + std::to_string(generation) + "-" + std::to_string(milliseconds) + ".krbackup";
}

// How much of the content a session holds, from its "Range: bytes=0-LAST" answer (none: nothing
// yet); nothing when the range is not a start of the content.
std::optional<qsizetype> receivedBytes(const QByteArray& range, qsizetype size) {
    // The header names the last byte held, counted from zero: "bytes=0-1048575" of 3000000 bytes
    // means 1048576 have arrived. A last byte at or beyond the size cannot belong to this content
    // and is rejected.
    if (range.isEmpty())
        return 0;
    if (!range.startsWith("bytes=0-"))
        return std::nullopt;
    bool isNumber = false;
    const qlonglong last = range.mid(8).toLongLong(&isNumber);
    if (!isNumber || last < 0 || last >= size)
        return std::nullopt;
    return static_cast<qsizetype>(last + 1);
}

// The whole id must match, so an empty one fails, as does one with a slash, dot or question mark
// that could alter the request address it is put into.
bool isValidFileId(const std::string& id) {
    static const std::regex pattern("^[a-zA-Z0-9_-]+$");
    return std::regex_match(id, pattern);
}

} // namespace

// Members are built in the order the class declares them, not the order of this list. m_browser
// has to come before m_auth, because it is dereferenced to build it.
DriveBackup::DriveBackup(Services services)
    : m_clock(services.clock), m_browser(std::move(services.browser)),
      m_auth({services.secrets, services.timers, services.clock, *m_browser, m_network, std::move(services.config)}),
      m_http(m_network, services.timers) {}

DriveBackup::~DriveBackup() = default;

std::string DriveBackup::unavailableReason() const {
    return m_auth.config().problem;
}

void DriveBackup::linkAccount(std::function<void(std::string email, std::exception_ptr error)> done) {
    m_auth.linkAccount(std::move(done));
}

Completion DriveBackup::unlinkAccount() {
    return m_auth.unlinkAccount();
}

void DriveBackup::_headers(const std::string& email, DriveDesktopAuth::HeadersDone done) {
    m_auth.headers(email, std::move(done));
}

// Each call starts with retried false, so every request has one retry of its own after a 401.
void DriveBackup::_send(const std::string& email, RequestBuilder build, HttpExchange::Done done,
                        bool incompleteIsAnswer) {
    attempt(email, std::move(build), /*retried=*/false, incompleteIsAnswer, std::move(done));
}

// Takes a builder instead of a finished request, because a retry has to build the request again
// and attach newly obtained authorization headers.
void DriveBackup::attempt(const std::string& email, RequestBuilder build, bool retried, bool incompleteIsAnswer,
                          HttpExchange::Done done) {
    _headers(email, [this, alive = std::weak_ptr<bool>(m_alive), email, build, retried, incompleteIsAnswer,
                     done](HttpHeaders authorization, std::exception_ptr error) {
        if (alive.expired())
            return;
        if (error)
            return done({}, error);
        HttpRequest request = build();
        request.headers.insert(request.headers.end(), authorization.begin(), authorization.end());
        m_http.send(request, kRequestLimit,
                    [this, alive, email, build, retried, incompleteIsAnswer, done](HttpResponse answer,
                                                                                   std::exception_ptr error) {
                        if (alive.expired())
                            return;
                        if (error)
                            return done({}, error);
                        // Dropping the token first makes the second attempt ask for headers
                        // without the rejected one. A second 401 goes on to the status check below
                        // and ends as a refusal.
                        if (answer.status == 401 && !retried) {
                            m_auth.invalidateAccessToken();
                            return attempt(email, build, /*retried=*/true, incompleteIsAnswer, done);
                        }
                        // Only the progress query in resumeContent asks for this status as an
                        // answer; for other requests it is a refusal like any status outside 200
                        // to 299.
                        const bool incomplete = incompleteIsAnswer && answer.status == kResumeIncomplete;
                        if ((answer.status < 200 || answer.status > 299) && !incomplete)
                            return done({}, statusRefusal(answer.status));
                        done(std::move(answer), nullptr);
                    });
    });
}

// The path must start with a slash. Trailing slashes of the base are removed, so "/proxy/" plus
// "/drive/v3/files" gives "/proxy/drive/v3/files" without a double slash.
QUrl DriveBackup::apiAddress(const QString& path, const QString& query) const {
    QUrl address = m_auth.config().apiBase;
    QString base = address.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    address.setPath(base + path);
    // A null string removes the query altogether, while an empty non-null one would leave a bare
    // "?". Strict mode expects the query to be percent-encoded already.
    address.setQuery(query.isEmpty() ? QString() : query, QUrl::StrictMode);
    return address;
}

// Compares scheme, host and effective port, so an https address with port 443 written out matches
// an API base without a port. An address carrying a user name or password is refused.
bool DriveBackup::isOnApiHost(const QUrl& address) const {
    const QUrl& api = m_auth.config().apiBase;
    const int defaultPort = api.scheme() == QLatin1String("https") ? 443 : 80;
    return address.isValid() && !address.isRelative() && address.scheme() == api.scheme() &&
           address.host().compare(api.host(), Qt::CaseInsensitive) == 0 &&
           address.port(defaultPort) == api.port(defaultPort) && address.userInfo().isEmpty();
}

// The completion succeeds only after the session is opened, the content has arrived and the
// pruning is through. An error in any of these stages fails it, pruning included.
Completion DriveBackup::upload(const std::string& email, const std::string& envelope, const std::string& deviceId,
                               std::int64_t generation) {
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(m_clock.now()).time_since_epoch().count();
    Json metadata = Json::object();
    metadata["name"] = backupFileName(deviceId, generation, milliseconds);
    metadata["parents"] = Json::array({"appDataFolder"});
    // The device label is what prune compares to recognise this installation's files; a file
    // uploaded without it would never be pruned. The generation is sent as text because Drive's
    // app properties hold strings.
    metadata["appProperties"] = Json{{"device", deviceId}, {"generation", std::to_string(generation)}};
    // Shared, because the builders and the resume steps may need the same bytes several times
    // after this function has returned.
    auto content = std::make_shared<const QByteArray>(QByteArray::fromStdString(envelope));
    const QByteArray metadataText = QByteArray::fromStdString(metadata.dump());

    Completion done;
    auto fail = [done](std::exception_ptr error) { done.fail(error); };
    const QUrl start = apiAddress(QStringLiteral("/upload/drive/v3/files"),
                                  encodedQuery({{"uploadType", QStringLiteral("resumable")}, {"fields", "id"}}));
    // This first request carries only the metadata and announces the content's type and length.
    // Drive answers with the session address in the Location header, and the content goes there.
    _send(
        email,
        [start, metadataText, content] {
            return HttpRequest{"POST",
                               start,
                               {{"Content-Type", "application/json; charset=UTF-8"},
                                {"X-Upload-Content-Type", "application/octet-stream"},
                                {"X-Upload-Content-Length", QByteArray::number(content->size())}},
                               metadataText};
        },
        [this, alive = std::weak_ptr<bool>(m_alive), email, deviceId, content, done, fail](HttpResponse session,
                                                                                           std::exception_ptr error) {
            if (alive.expired())
                return;
            if (error)
                return fail(error);
            // The content goes only where the API lives: a session address elsewhere could take
            // the backup and the access token anywhere.
            const QUrl target(QString::fromLatin1(session.header("location")), QUrl::StrictMode);
            if (session.header("location").isEmpty() || !isOnApiHost(target))
                return fail(refusal(kDriveAnswerInvalid));
            sendContent(email, target, content, 0, kResumeAttempts,
                        [this, alive, email, deviceId, done, fail](std::exception_ptr error) {
                            if (alive.expired())
                                return;
                            if (error)
                                return fail(error);
                            // Older backups are removed only once the new one has fully arrived,
                            // so a failed transfer costs none of them.
                            prune(email, deviceId, done);
                        });
        });
    return done;
}

// Sends everything from offset to the end. From 0 no range header is needed; from 1048576 of
// 3000000 bytes the header is "bytes 1048576-2999999/3000000" and the body holds the remaining
// 1951424 bytes.
void DriveBackup::sendContent(const std::string& email, const QUrl& target, std::shared_ptr<const QByteArray> content,
                              qsizetype offset, int resumesLeft, std::function<void(std::exception_ptr)> done) {
    _send(
        email,
        [target, content, offset] {
            HttpRequest request{"PUT", target, {{"Content-Type", "application/octet-stream"}}, content->mid(offset)};
            if (offset > 0)
                request.headers.emplace_back("Content-Range", "bytes " + QByteArray::number(offset) + "-" +
                                                                  QByteArray::number(content->size() - 1) + "/" +
                                                                  QByteArray::number(content->size()));
            return request;
        },
        [this, alive = std::weak_ptr<bool>(m_alive), email, target, content, resumesLeft,
         done](HttpResponse, std::exception_ptr error) {
            if (alive.expired())
                return;
            if (!error)
                return done(nullptr);
            // A transfer cut off on the way (silence past the limit, a dropped connection) leaves
            // the session open on Drive: what arrived need not be sent again. Refusals are final.
            bool interrupted = false;
            // The kind of failure is known only by its exception type, so it is rethrown here to
            // tell interruptions from refusals.
            try {
                std::rethrow_exception(error);
            } catch (const HttpTimeout&) {
                interrupted = true;
            } catch (const HttpTransportError&) {
                interrupted = true;
            } catch (...) {
            }
            // Each interruption uses up one resume: starting with 2 left, three transfers can be
            // tried before the last transport error is reported.
            if (!interrupted || resumesLeft == 0)
                return done(error);
            resumeContent(email, target, content, resumesLeft - 1, done);
        });
}

void DriveBackup::resumeContent(const std::string& email, const QUrl& target, std::shared_ptr<const QByteArray> content,
                                int resumesLeft, std::function<void(std::exception_ptr)> done) {
    _send(
        email,
        [target, content] {
            return HttpRequest{
                "PUT", target, {{"Content-Range", "bytes */" + QByteArray::number(content->size())}}, {}};
        },
        [this, alive = std::weak_ptr<bool>(m_alive), email, target, content, resumesLeft,
         done](HttpResponse answer, std::exception_ptr error) {
            if (alive.expired())
                return;
            if (error)
                return done(error);
            if (answer.status != kResumeIncomplete) // everything had arrived after all
                return done(nullptr);
            // No Range header means nothing was stored, and the content is sent again from the
            // start. An unreadable range is refused, since a guessed offset could leave a gap or
            // an overlap in the backup.
            const std::optional<qsizetype> received = receivedBytes(answer.header("range"), content->size());
            if (!received)
                return done(refusal(kDriveAnswerInvalid));
            sendContent(email, target, content, *received, resumesLeft, done);
        },
        /*incompleteIsAnswer=*/true);
}

// Depends on the listing being ordered newest first: the first kKeptPerInstallation files of this
// device are kept and later ones are collected. With a limit of 3 and five such files, the fourth
// and fifth would be deleted.
void DriveBackup::prune(const std::string& email, const std::string& deviceId, Completion done) {
    list(email, [this, alive = std::weak_ptr<bool>(m_alive), email, deviceId, done](std::vector<Json> files,
                                                                                    std::exception_ptr error) {
        if (alive.expired())
            return;
        if (error)
            return done.fail(error);
        auto surplus = std::make_shared<std::vector<std::string>>();
        int ours = 0;
        for (const Json& file : files) {
            // A file without properties gets an empty object, and a value that is not an object
            // leads to end(); both are then skipped as unlabelled.
            const Json properties = file.value("appProperties", Json::object());
            const auto device = properties.is_object() ? properties.find("device") : properties.end();
            // Files of other installations, or without a label, are never touched.
            if (device == properties.end() || !device->is_string() || device->get<std::string>() != deviceId)
                continue;
            if (++ours > kKeptPerInstallation && file.contains("id") && file["id"].is_string())
                surplus->push_back(file["id"].get<std::string>());
        }
        deleteEach(email, surplus, 0, done);
    });
}

// Deletes one file at a time, each answer starting the next index; an empty list succeeds at once.
// The first failure stops the chain, and the files left over are found again by the next prune.
void DriveBackup::deleteEach(const std::string& email, std::shared_ptr<std::vector<std::string>> ids, std::size_t next,
                             Completion done) {
    if (next == ids->size())
        return done.succeed();
    const std::string& id = ids->at(next);
    // An id not of Drive's shape would change the address; such a file is left alone.
    if (!isValidFileId(id))
        return deleteEach(email, ids, next + 1, done);
    const QUrl address = apiAddress(QStringLiteral("/drive/v3/files/") + QString::fromStdString(id));
    _send(
        email,
        [address] {
            return HttpRequest{"DELETE", address, {}, {}};
        },
        [this, alive = std::weak_ptr<bool>(m_alive), email, ids, next, done](HttpResponse, std::exception_ptr error) {
            if (alive.expired())
                return;
            if (error)
                return done.fail(error);
            deleteEach(email, ids, next + 1, done);
        });
}

// Every listing starts with its own empty collection, which the page requests share and fill in
// turn.
void DriveBackup::list(const std::string& email, FilesDone done) {
    listPage(email, {}, std::make_shared<std::vector<Json>>(), std::move(done));
}

// An empty token asks for the first page. With 230 files and full pages there are three requests,
// of 100, 100 and 30 files, and done runs once at the end with all of them.
void DriveBackup::listPage(const std::string& email, QString pageToken, std::shared_ptr<std::vector<Json>> files,
                           FilesDone done) {
    // Prune needs the descending order and the appProperties field. Without nextPageToken among
    // the fields, Drive would not return it and the listing would stop after one page.
    std::vector<std::pair<QByteArray, QString>> query = {
        {"spaces", QStringLiteral("appDataFolder")},
        {"q", QStringLiteral("trashed = false and name contains 'korvanta-'")},
        {"fields", QStringLiteral("nextPageToken,files(id,name,createdTime,appProperties)")},
        {"orderBy", QStringLiteral("createdTime desc")},
        {"pageSize", QStringLiteral("100")},
    };
    if (!pageToken.isEmpty())
        query.emplace_back("pageToken", pageToken);
    const QUrl address = apiAddress(QStringLiteral("/drive/v3/files"), encodedQuery(query));
    _send(
        email,
        [address] {
            return HttpRequest{"GET", address, {}, {}};
        },
        [this, alive = std::weak_ptr<bool>(m_alive), email, files, done](HttpResponse answer,
                                                                         std::exception_ptr error) {
            if (alive.expired())
                return;
            if (error)
                return done({}, error);
            const Json page = parseJsonText(answer.text().toStdString());
            // A page without "files" counts as empty, but one of the wrong type fails the whole
            // listing, and the files gathered so far are not handed on.
            if (!page.is_object() || (page.contains("files") && !page["files"].is_array()))
                return done({}, refusal(kDriveAnswerInvalid));
            if (page.contains("files"))
                for (const Json& file : page["files"])
                    files->push_back(file);
            const auto next = page.find("nextPageToken");
            // A missing, empty or non-text token marks the last page.
            if (next != page.end() && next->is_string() && !next->get<std::string>().empty())
                return listPage(email, QString::fromStdString(next->get<std::string>()), files, done);
            done(std::move(*files), nullptr);
        });
}

// A malformed id is reported through done before this function returns, without any request. The
// alt=media parameter asks Drive for the file's content instead of its metadata.
void DriveBackup::download(const std::string& email, const std::string& fileId, TextDone done) {
    if (!isValidFileId(fileId))
        return done({}, std::make_exception_ptr(FormatError(std::string(kDriveFileIdInvalid))));
    const QUrl address = apiAddress(QStringLiteral("/drive/v3/files/") + QString::fromStdString(fileId),
                                    encodedQuery({{"alt", QStringLiteral("media")}}));
    _send(
        email,
        [address] {
            return HttpRequest{"GET", address, {}, {}};
        },
        [alive = std::weak_ptr<bool>(m_alive), done](HttpResponse answer, std::exception_ptr error) {
            if (alive.expired())
                return;
            if (error)
                return done({}, error);
            std::string content = answer.body.toStdString();
            // The bytes are passed on as text, so content that is not valid UTF-8 is refused as a
            // whole.
            if (!isValidUtf8(content))
                return done({}, std::make_exception_ptr(FormatError(std::string(kDriveFileNotText))));
            done(std::move(content), nullptr);
        });
}

// Supplies the system browser and the loaded configuration; a caller needing another launcher or
// configuration can fill in Services and construct DriveBackup directly.
std::unique_ptr<DriveBackup> makeDriveBackup(SecretStore& secrets, TimerSource& timers, const Clock& clock) {
    return std::make_unique<DriveBackup>(
        DriveBackup::Services{secrets, timers, clock, std::make_unique<SystemBrowserLauncher>(), loadDriveConfig()});
}

} // namespace korvanta
