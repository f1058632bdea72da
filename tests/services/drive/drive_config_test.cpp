// Where the Google client's identity and addresses come from, and what is refused.
#include "services/drive/drive_config.h"
#include "support/temp_dir.h"

#include <QSettings>
#include <QTest>

using namespace korvanta;

namespace {

// Values go in under the google/ prefix, which QSettings writes as the google section of the INI
// file, so client_id is stored as google/client_id. The returned path lies inside dir, so the
// caller keeps its TempDir in scope while the configuration is read.
QString writeSettings(const test::TempDir& dir, const std::map<QString, QString>& values) {
    const QString path = QString::fromStdString(dir.file(kDriveSettingsFileName).string());
    QSettings file(path, QSettings::IniFormat);
    for (const auto& [key, value] : values)
        file.setValue("google/" + key, value);
    // Pending values reach the disk here, before the loader opens the same path.
    file.sync();
    return path;
}

// Starts from an empty QProcessEnvironment, not the system one, so variables set on the machine
// running the test cannot change a result.
QProcessEnvironment environment(const std::map<QString, QString>& values) {
    QProcessEnvironment result;
    for (const auto& [key, value] : values)
        result.insert(key, value);
    return result;
}

} // namespace

class DriveConfigTest : public QObject {
    Q_OBJECT

private slots:
    void theFileGivesTheClientAndGooglesAddressesAreTheDefault() {
        test::TempDir dir;
        const QString path = writeSettings(dir, {{"client_id", "id-from-file"}, {"client_secret", "secret-from-file"}});
        const DriveConfig config = loadDriveConfig(path, environment({}));
        QVERIFY2(config.usable(), config.problem.c_str());
        QCOMPARE(config.clientId, QStringLiteral("id-from-file"));
        QCOMPARE(config.clientSecret, QStringLiteral("secret-from-file"));
        QCOMPARE(config.tokenEndpoint, QUrl("https://oauth2.googleapis.com/token"));
        QCOMPARE(config.authorizationEndpoint.path(), QStringLiteral("/o/oauth2/v2/auth"));
        QCOMPARE(config.userinfoEndpoint.path(), QStringLiteral("/v1/userinfo"));
        QCOMPARE(config.apiBase, QUrl("https://www.googleapis.com"));
    }

    void theEnvironmentWinsOverTheFile() {
        test::TempDir dir;
        // The file sets api_base as well, so that the environment has a value to override there.
        const QString path = writeSettings(
            dir,
            {{"client_id", "id-from-file"}, {"client_secret", "secret-from-file"}, {"api_base", "https://a.test"}});
        const DriveConfig config =
            loadDriveConfig(path, environment({{"KORVANTA_GOOGLE_CLIENT_SECRET", "secret-from-env"},
                                               {"KORVANTA_GOOGLE_API_URL", "http://127.0.0.1:8080"}}));
        QVERIFY2(config.usable(), config.problem.c_str());
        // The two sources are merged key by key: the identifier is absent from the environment and
        // still comes from the file, while the secret beside it is replaced.
        QCOMPARE(config.clientId, QStringLiteral("id-from-file"));
        QCOMPARE(config.clientSecret, QStringLiteral("secret-from-env"));
        // Plain http is accepted for a loopback address, whereas the token_endpoint case below is
        // refused for plain http to another host.
        QCOMPARE(config.apiBase, QUrl("http://127.0.0.1:8080"));
    }

    void whatCannotBeUsedIsNamedForTheOwner() {
        struct Case {
            const char* rule;
            std::map<QString, QString> file;
            std::map<QString, QString> env;
            // Text the problem has to contain, either the settings key or the name of the
            // environment variable, so that the owner can tell what to correct.
            const char* mentioned;
        };
        const Case cases[] = {
            {"no file at all", {}, {}, "client_secret"},
            {"a client without its secret", {{"client_id", "id"}}, {}, "KORVANTA_GOOGLE_CLIENT_SECRET"},
            {"tokens would travel in clear",
             {{"client_id", "id"},
              {"client_secret", "top-secret-value"},
              {"token_endpoint", "http://tokens.example.net/token"}},
             {},
             "token_endpoint"},
            {"an API address that is not one",
             {{"client_id", "id"}, {"client_secret", "top-secret-value"}},
             {{"KORVANTA_GOOGLE_API_URL", "www.googleapis.com"}},
             "api_base"},
        };
        // A new directory for each row keeps one row's settings file out of the next.
        for (const Case& c : cases) {
            test::TempDir dir;
            // An empty map stands for a file that was never written, which is a different input
            // from a file without keys.
            const QString path =
                c.file.empty() ? QString::fromStdString(dir.file("absent.ini").string()) : writeSettings(dir, c.file);
            const DriveConfig config = loadDriveConfig(path, environment(c.env));
            QVERIFY2(!config.usable(), c.rule);
            QVERIFY2(config.problem.find(c.mentioned) != std::string::npos, c.rule);
            // This check has force for the last two rows, the ones that supply that secret. The
            // rows before them have no secret to leak.
            QVERIFY2(config.problem.find("top-secret-value") == std::string::npos, c.rule); // never shown
        }
        // The owner is told which file to fill in.
        test::TempDir dir;
        // Nothing is written at this path, so the message has to name a file that does not exist
        // yet.
        const QString path = QString::fromStdString(dir.file(kDriveSettingsFileName).string());
        QVERIFY(loadDriveConfig(path, environment({})).problem.find(path.toStdString()) != std::string::npos);
    }
};

QTEST_GUILESS_MAIN(DriveConfigTest)
#include "drive_config_test.moc"
