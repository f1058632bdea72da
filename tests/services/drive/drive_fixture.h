/*
 * Runs a real Drive client against a fake Google service and turns its callbacks into results a
 * test can read in sequence. A call is started with the callback of an Outcome, the event loop
 * runs until that callback has stored a value or an exception, and the Outcome is returned.
 * Secrets, timers and clock belong to the fixture and are shared with the client, so a test can
 * change them between calls and inspect what the client stored.
 */
#pragma once

#include "core/state_error.h"
#include "services/drive/drive_backup.h"
#include "support/fake_browser.h"
#include "support/fake_clock.h"
#include "support/fake_google_service.h"
#include "support/manual_timers.h"
#include "support/memory_secret_store.h"

#include <QTest>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace korvanta::test {

// What an asynchronous call gave back, caught through its callback.
template <typename T> struct Outcome {
    // Filled on success alone. Tests dereference it after checking the error or when the link is
    // meant to succeed.
    std::optional<T> value;
    std::exception_ptr error;
    bool arrived = false;

    // The callback keeps a pointer to this object, so the Outcome has to stay alive and in place
    // until it has been called.
    auto callback() {
        return [this](T given, std::exception_ptr failure) {
            arrived = true;
            error = failure;
            if (!failure)
                value = std::move(given);
        };
    }
    // Returns at once if the callback has already run, otherwise processes events for up to 10
    // seconds. False means that nothing arrived.
    bool wait() {
        return QTest::qWaitFor([this] { return arrived; }, 10000);
    }
    std::string message() const {
        if (!error)
            return {};
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            return failure.what();
        }
    }
    // Rethrowing lets the language match the type, so an exception derived from E counts too.
    // Without an error the result is false.
    template <typename E> bool failedWith() const {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

inline bool settled(const Completion& done) {
    return QTest::qWaitFor([&] { return !done.isPending(); }, 10000);
}

inline DriveConfig fakeGoogleConfig(const FakeGoogleService& google) {
    DriveConfig config;
    config.clientId = QString::fromLatin1(FakeGoogleService::kClientId);
    config.clientSecret = QString::fromLatin1(FakeGoogleService::kClientSecret);
    config.authorizationEndpoint = google.address(QStringLiteral("/o/oauth2/v2/auth"));
    config.tokenEndpoint = google.address(QStringLiteral("/token"));
    config.userinfoEndpoint = google.address(QStringLiteral("/v1/userinfo"));
    config.apiBase = google.address(QString());
    return config;
}

// A Drive client talking to the fake Google service, with secrets, timers, clock and browser
// belonging to the test.
struct DriveFixture {
    DriveFixture() { makeDrive(fakeGoogleConfig(google)); }

    // The raw pointer is taken before ownership moves to the client. Calling this again destroys
    // the earlier client with its browser, and browser then refers to the new one.
    void makeDrive(DriveConfig config) {
        auto fakeBrowser = std::make_unique<FakeBrowser>();
        browser = fakeBrowser.get();
        drive = std::make_unique<DriveBackup>(
            DriveBackup::Services{secrets, timers, clock, std::move(fakeBrowser), std::move(config)});
    }

    DriveDesktopAuth& auth() { return drive->auth(); }

    Outcome<std::string> link() {
        Outcome<std::string> linked;
        auth().linkAccount(linked.callback());
        linked.wait();
        return linked;
    }

    Outcome<HttpHeaders> headers(const std::string& expectedEmail) {
        Outcome<HttpHeaders> given;
        auth().headers(expectedEmail, given.callback());
        given.wait();
        return given;
    }

    Outcome<std::vector<Json>> list(const std::string& email = "owner@example.com") {
        Outcome<std::vector<Json>> listed;
        drive->list(email, listed.callback());
        listed.wait();
        return listed;
    }

    FakeGoogleService google;
    MemorySecretStore secrets;
    FakeClock clock;
    ManualTimerSource timers{clock};
    FakeBrowser* browser = nullptr;
    // Declared last and so destroyed first, while the secrets, timers and clock it works with
    // still exist.
    std::unique_ptr<DriveBackup> drive;
};

// Empty unless there is exactly one header and it is Authorization, so comparing the result also
// rules out extra headers.
inline QByteArray bearer(const Outcome<HttpHeaders>& given) {
    if (!given.value || given.value->size() != 1 || given.value->front().first != "Authorization")
        return {};
    return given.value->front().second;
}

} // namespace korvanta::test
