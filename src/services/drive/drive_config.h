#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <string>

namespace korvanta {

// Where the Google sign-in and the Drive API are, and which installed-application client this
// program signs in as. Nothing of it is built in but Google's public addresses: the client
// identifier and secret come from a settings file in the application's configuration folder or
// from the environment (which wins), so no secret ships inside the program. Addresses must be
// https, except on this computer's loopback address, where the tests' service runs, so tokens
// and the client secret never travel in clear over a network.
struct DriveConfig {
    QString clientId;
    QString clientSecret;
    QUrl authorizationEndpoint;
    QUrl tokenEndpoint;
    QUrl userinfoEndpoint;
    QUrl apiBase; // scheme, host and port of the Drive API; upload sessions must stay on it

    // Empty when Drive can be used; otherwise the sentence the data-protection page shows.
    std::string problem;
    bool usable() const { return problem.empty(); }
};

inline constexpr char kDriveSettingsFileName[] = "google-drive.ini";

// Keys of the settings file ([google] group) and the environment variables that override them.
struct DriveSetting {
    const char* key;
    const char* environment;
};
inline constexpr DriveSetting kDriveClientId{"client_id", "KORVANTA_GOOGLE_CLIENT_ID"};
inline constexpr DriveSetting kDriveClientSecret{"client_secret", "KORVANTA_GOOGLE_CLIENT_SECRET"};
inline constexpr DriveSetting kDriveAuthorizationEndpoint{"authorization_endpoint", "KORVANTA_GOOGLE_AUTH_URL"};
inline constexpr DriveSetting kDriveTokenEndpoint{"token_endpoint", "KORVANTA_GOOGLE_TOKEN_URL"};
inline constexpr DriveSetting kDriveUserinfoEndpoint{"userinfo_endpoint", "KORVANTA_GOOGLE_USERINFO_URL"};
inline constexpr DriveSetting kDriveApiBase{"api_base", "KORVANTA_GOOGLE_API_URL"};

// Reads settingsFile (a missing file is an empty one) under the environment's overrides.
DriveConfig loadDriveConfig(const QString& settingsFile, const QProcessEnvironment& environment);

// The settings file in this user's configuration folder for the program, under the process's environment.
DriveConfig loadDriveConfig();

// The addresses Google publishes for installed applications.
DriveConfig googleDefaults();

} // namespace korvanta
