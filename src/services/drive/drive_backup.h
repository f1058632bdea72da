#pragma once

#include "core/clock.h"
#include "services/backup/cloud_backup.h"
#include "services/drive/drive_desktop_auth.h"
#include "services/drive/http_exchange.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <functional>
#include <memory>

namespace korvanta {

class BrowserLauncher;
class SecretStore;
class TimerSource;

// Keeps encrypted backup envelopes in the hidden application-data folder of the linked Google
// Drive: uploads through a resumable session (which must stay on the configured API host),
// labels every file with the installation and the generation it holds, keeps the ten newest
// files of this installation and never touches those of another, lists all pages, and downloads
// one file by a checked id. Every request carries the headers of the account the caller names,
// has a limit on silence, and is repeated once with a fresh token after a 401. One instance, with its
// own web client and authoriser, lives as long as the backup service. The content of an upload
// may take as long as the line needs; only silence ends a request, and a transfer cut off is
// resumed where the session stands instead of starting again from the first byte.
class DriveBackup final : public CloudBackup {
public:
    // Silence after which a request is given up (a transfer that keeps moving is never cut).
    static constexpr std::chrono::seconds kRequestLimit{45};
    // How often an interrupted content transfer is resumed within one upload.
    static constexpr int kResumeAttempts = 3;
    // Drive's answer to a resumable session that does not hold all of the content yet.
    static constexpr int kResumeIncomplete = 308;
    static constexpr int kKeptPerInstallation = 10;

    struct Services {
        SecretStore& secrets;
        TimerSource& timers;
        const Clock& clock;
        std::unique_ptr<BrowserLauncher> browser;
        DriveConfig config;
    };

    explicit DriveBackup(Services services);
    ~DriveBackup() override;

    void linkAccount(std::function<void(std::string email, std::exception_ptr error)> done) override;
    Completion unlinkAccount() override;
    Completion upload(const std::string& email, const std::string& envelope, const std::string& deviceId,
                      std::int64_t generation) override;
    void list(const std::string& email, FilesDone done) override;
    void download(const std::string& email, const std::string& fileId, TextDone done) override;
    std::string unavailableReason() const override;

    DriveDesktopAuth& auth() { return m_auth; }

    using RequestBuilder = std::function<HttpRequest()>;
    // A status outside 200-299 fails, except 308 when `incompleteIsAnswer` (a session's progress).
    void _send(const std::string& email, RequestBuilder build, HttpExchange::Done done,
               bool incompleteIsAnswer = false);
    void _headers(const std::string& email, DriveDesktopAuth::HeadersDone done);

private:
    void attempt(const std::string& email, RequestBuilder build, bool retried, bool incompleteIsAnswer,
                 HttpExchange::Done done);
    // Sends the content from `offset` on; after an interruption asks the session what arrived and
    // goes on from there, at most `resumesLeft` more times.
    void sendContent(const std::string& email, const QUrl& target, std::shared_ptr<const QByteArray> content,
                     qsizetype offset, int resumesLeft, std::function<void(std::exception_ptr)> done);
    void resumeContent(const std::string& email, const QUrl& target, std::shared_ptr<const QByteArray> content,
                       int resumesLeft, std::function<void(std::exception_ptr)> done);
    void listPage(const std::string& email, QString pageToken, std::shared_ptr<std::vector<Json>> files,
                  FilesDone done);
    void prune(const std::string& email, const std::string& deviceId, Completion done);
    void deleteEach(const std::string& email, std::shared_ptr<std::vector<std::string>> ids, std::size_t next,
                    Completion done);
    QUrl apiAddress(const QString& path, const QString& query = {}) const;
    bool isOnApiHost(const QUrl& address) const;

    const Clock& m_clock;
    std::unique_ptr<BrowserLauncher> m_browser;
    QNetworkAccessManager m_network;
    DriveDesktopAuth m_auth;
    HttpExchange m_http;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The Drive client of the running program: Google's configuration from the settings file and the
// environment, and the system browser.
std::unique_ptr<DriveBackup> makeDriveBackup(SecretStore& secrets, TimerSource& timers, const Clock& clock);

} // namespace korvanta
