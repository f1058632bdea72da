/*
 * Builds the Drive configuration from built-in public addresses, an INI file and environment
 * variables. googleDefaults() fills in the addresses, then loadDriveConfig() lays configured
 * values over them and checks each resulting address, defaults included. A bad or missing setting
 * is reported as a sentence in problem, so callers must ask usable() before they rely on the rest.
 */
#include "services/drive/drive_config.h"

#include <QDir>
#include <QHostAddress>
#include <QSettings>
#include <QStandardPaths>

namespace korvanta {
namespace {

QString valueOf(const DriveSetting& setting, const QSettings& file, const QProcessEnvironment& environment) {
    // Trimming comes before the emptiness test, so a variable holding only blanks counts as unset
    // and the file's value is used.
    const QString fromEnvironment = environment.value(QString::fromLatin1(setting.environment)).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return file.value(QStringLiteral("google/") + QString::fromLatin1(setting.key)).toString().trimmed();
}

bool isLoopback(const QUrl& url) {
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

// Tokens and the client secret are sent to these addresses.
bool isSafeAddress(const QUrl& url) {
    // Text before an @ is user info, not the host, so such an address could look like one host and
    // lead to another.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && isLoopback(url);
}

std::string missingMessage(const QString& settingsFile) {
    return "Google Drive غير مُعدّ على هذا الجهاز: ضع client_id وclient_secret في الملف " +
           QDir::toNativeSeparators(settingsFile).toStdString() + " أو في المتغيرين " + kDriveClientId.environment +
           " و" + kDriveClientSecret.environment;
}

std::string badAddressMessage(const DriveSetting& setting) {
    return std::string("عنوان غير صالح في إعداد Google Drive: ") + setting.key + " (يلزم https)";
}

} // namespace

DriveConfig googleDefaults() {
    DriveConfig config;
    config.authorizationEndpoint = QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    config.tokenEndpoint = QUrl(QStringLiteral("https://oauth2.googleapis.com/token"));
    config.userinfoEndpoint = QUrl(QStringLiteral("https://openidconnect.googleapis.com/v1/userinfo"));
    config.apiBase = QUrl(QStringLiteral("https://www.googleapis.com"));
    return config;
}

DriveConfig loadDriveConfig(const QString& settingsFile, const QProcessEnvironment& environment) {
    const QSettings file(settingsFile, QSettings::IniFormat);
    DriveConfig config = googleDefaults();
    config.clientId = valueOf(kDriveClientId, file, environment);
    config.clientSecret = valueOf(kDriveClientSecret, file, environment);

    const std::pair<const DriveSetting*, QUrl*> addresses[] = {
        {&kDriveAuthorizationEndpoint, &config.authorizationEndpoint},
        {&kDriveTokenEndpoint, &config.tokenEndpoint},
        {&kDriveUserinfoEndpoint, &config.userinfoEndpoint},
        {&kDriveApiBase, &config.apiBase},
    };
    for (const auto& [setting, address] : addresses) {
        const QString configured = valueOf(*setting, file, environment);
        if (!configured.isEmpty())
            *address = QUrl(configured, QUrl::StrictMode);
        // The first bad address keeps its message. A value that StrictMode cannot parse gives an
        // invalid QUrl and is caught here.
        if (config.problem.empty() && !isSafeAddress(*address))
            config.problem = badAddressMessage(*setting);
    }
    // Runs last and overwrites an address message: while a credential is missing, that is the
    // problem reported.
    if (config.clientId.isEmpty() || config.clientSecret.isEmpty())
        config.problem = missingMessage(settingsFile);
    return config;
}

DriveConfig loadDriveConfig() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return loadDriveConfig(QDir(folder).filePath(QString::fromLatin1(kDriveSettingsFileName)),
                           QProcessEnvironment::systemEnvironment());
}

} // namespace korvanta
