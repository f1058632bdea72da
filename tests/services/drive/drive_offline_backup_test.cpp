// The backup service with Drive: linking, the cloud step of a pass, and unlinking.
#include "core/record.h"
#include "domain/backup/backup_codec.h"
#include "drive_fixture.h"
#include "services/backup/backup_service_fixture.h"

#include <QTest>

using namespace korvanta;
using namespace std::chrono_literals;

namespace {

// A set-up shop whose backup service uploads to the fake Google service, sharing its secrets,
// timers and clock with the Drive client.
struct CloudBackupFixture {
    // A given problem is set on an otherwise complete configuration, so the text itself is what
    // makes the client refuse to link. Without one the client is ready to use.
    explicit CloudBackupFixture(std::optional<std::string> configurationProblem = std::nullopt) {
        DriveConfig config = test::fakeGoogleConfig(google);
        if (configurationProblem)
            config.problem = *configurationProblem;
        auto fakeBrowser = std::make_unique<test::FakeBrowser>();
        browser = fakeBrowser.get();
        // The Drive client gets the shop's own secrets, timers and clock. One advance of the
        // timers therefore moves backup passes and token lifetimes together.
        drive = std::make_unique<DriveBackup>(DriveBackup::Services{service.secrets, service.timers, service.shop.clock,
                                                                    std::move(fakeBrowser), std::move(config)});
        // The service made by the base fixture has no Drive client and is replaced. It is
        // destroyed first, because assigning directly would build the new one while the old one
        // was still working on the same store, timers and directory.
        service.backup.reset();
        service.backup = std::make_unique<OfflineBackup>(
            OfflineBackupServices{service.secrets, service.timers, service.shop.clock,
                                  QString::fromStdString(service.shop.dir.path().string()), drive.get()});
    }
    // Members are destroyed in reverse order of declaration, which would take drive before service
    // and leave the backup with a dangling pointer.
    ~CloudBackupFixture() { service.backup.reset(); } // before the Drive client it uses

    OfflineBackup& backup() { return *service.backup; }

    // The key is confirmed only if attaching worked.
    bool attachAndConfirm() { return service.attach() && backup().confirmKeySaved().succeeded(); }

    // Uses the recovery key in the store, so a readable result shows that the upload was sealed
    // with this shop's key. A missing key throws.
    std::string decrypted(const QByteArray& envelope) {
        return BackupCodec::decrypt(envelope.toStdString(), service.secrets.entries.at(OfflineBackup::kKeyEntry));
    }

    test::FakeGoogleService google;
    test::BackupServiceFixture service;
    test::FakeBrowser* browser = nullptr;
    std::unique_ptr<DriveBackup> drive;
};

} // namespace

class DriveOfflineBackupTest : public QObject {
    Q_OBJECT

private slots:
    void linkingUploadsAtOnceAndUnlinkingForgetsTheAccount() {
        CloudBackupFixture f;
        QVERIFY(f.attachAndConfirm());
        // No flush follows: completing the link includes the first upload, as the checks on the
        // stored file show.
        const Completion linked = f.backup().linkAccount();
        QVERIFY(test::settled(linked));
        QVERIFY2(linked.succeeded(), linked.errorMessage().c_str());
        QCOMPARE(f.backup().email(), std::string("owner@example.com"));
        QVERIFY(f.backup().lastError().empty());

        QCOMPARE(f.google.files.size(), std::size_t{1});
        const auto& file = f.google.files.front();
        const std::int64_t generation = f.backup().generation();
        // The generation is text in the file's properties but a number in the local state, hence
        // the conversion here and the numeric comparison below.
        QVERIFY(file.appProperties == (Json{{"device", "ABC"}, {"generation", std::to_string(generation)}}));
        // The default of -1 stands for a missing entry, so a state that never recorded the upload
        // does not pass as equal.
        QCOMPARE(integerOr(f.backup().state(), "cloudGeneration", -1), generation);
        QVERIFY(!f.backup().lastCloud().empty());
        QVERIFY(!f.backup().cloudPending());
        // What went up is this shop's snapshot, sealed with the recovery key.
        QVERIFY(f.decrypted(file.content).find("بلاي زون") != std::string::npos);

        // Taken just before unlinking, so that a single extra request to Google would show in the
        // later count.
        const int requests = f.google.count();
        QVERIFY(test::settled(f.backup().unlinkAccount()));
        QVERIFY(f.backup().email().empty());
        QVERIFY(!has(f.backup().state(), "cloudGeneration"));
        QCOMPARE(f.service.secrets.entries.count(DriveDesktopAuth::kRefreshEntry), std::size_t{0});
        QCOMPARE(f.service.secrets.entries.count(DriveDesktopAuth::kEmailEntry), std::size_t{0});
        QCOMPARE(f.google.count(), requests); // nothing is revoked or deleted on Drive
        QCOMPARE(f.google.files.size(), std::size_t{1});
    }

    void aFailedUploadKeepsTheCloudGenerationAndTheMessageUntilTheNextPassSucceeds() {
        CloudBackupFixture f;
        QVERIFY(f.attachAndConfirm());
        QVERIFY(test::settled(f.backup().linkAccount()));
        // The generation that reached the cloud when linking, the value the failed upload must
        // leave untouched.
        const std::int64_t uploaded = integerOr(f.backup().state(), "cloudGeneration", -1);

        QVERIFY(f.service.changeNotes("بعد الرفع").succeeded());
        f.google.force("POST", "/upload/drive/v3/files", 500);
        QVERIFY(test::settled(f.backup().flush(true)));
        // The message carries the HTTP status of the refused upload and says that it will be tried
        // again.
        QCOMPARE(f.backup().lastError(), std::string("تعذر إكمال النسخ على Google Drive (500)؛ سيعاد المحاولة"));
        // The change has moved the shop on, but the cloud generation stands for what Drive really
        // holds. Advancing it here would make the lost upload look finished, and nothing would
        // retry it.
        QCOMPARE(integerOr(f.backup().state(), "cloudGeneration", -1), uploaded);
        QVERIFY(f.backup().cloudPending());
        QCOMPARE(f.google.files.size(), std::size_t{1});

        f.service.timers.advance(5s); // the change's own pass: too soon after the last upload to retry
        QVERIFY(f.service.settle());
        QVERIFY(f.backup().cloudPending());
        // 5 + 115 = 120 seconds on the hand-moved clock since the failed upload, enough for the
        // periodic pass to come round.
        f.service.timers.advance(115s); // the periodic pass tries again
        // Both conditions are needed: a service that is merely idle may have ended its pass
        // without uploading, as it did after the first five seconds.
        QVERIFY(QTest::qWaitFor([&] { return !f.backup().busy() && !f.backup().cloudPending(); }, 10000));
        QVERIFY(f.backup().lastError().empty());
        // The retry adds a second file beside the first and does not overwrite it, so the newest
        // content is looked for at the back.
        QCOMPARE(f.google.files.size(), std::size_t{2});
        QVERIFY(f.decrypted(f.google.files.back().content).find("بعد الرفع") != std::string::npos);
    }

    void anotherAccountSignedInSinceMakesTheNextUploadAskForRelinking() {
        CloudBackupFixture f;
        QVERIFY(f.attachAndConfirm());
        QVERIFY(test::settled(f.backup().linkAccount()));
        // A restore from Drive signed in with another account in the meantime.
        f.google.accountEmail = "other@example.com";
        test::Outcome<std::string> signedIn;
        // Goes straight to the Drive client. The shared store now holds the second address, while
        // the backup service still has the first one from its own link.
        f.drive->linkAccount(signedIn.callback());
        QVERIFY(signedIn.wait());
        QCOMPARE(*signedIn.value, std::string("other@example.com"));

        // Counts uploads alone, so requests of other kinds do not disturb the comparison.
        const int uploads = f.google.count("POST", "/upload/");
        QVERIFY(f.service.changeNotes("تغيير").succeeded());
        QVERIFY(test::settled(f.backup().flush(true)));
        // The text asks the owner to link the Google Drive account again from the settings. The
        // shop's data is not sent to an account it was never linked to.
        QCOMPARE(f.backup().lastError(), std::string("أعد ربط حساب Google Drive من الإعدادات"));
        QCOMPARE(f.google.count("POST", "/upload/"), uploads);
    }

    void missingConfigurationIsShownOnTheErrorLine() {
        const std::string problem = "Google Drive غير مُعدّ على هذا الجهاز";
        CloudBackupFixture f(problem);
        QVERIFY(f.attachAndConfirm());
        const Completion linked = f.backup().linkAccount();
        QVERIFY(test::settled(linked));
        // The same text reaches the caller through the completion and stays on the error line,
        // unchanged from the configuration.
        QCOMPARE(linked.errorMessage(), problem);
        QCOMPARE(f.backup().lastError(), problem);
        // The refusal comes before the consent page, so the owner is not sent through a sign-in
        // that cannot succeed.
        QVERIFY(f.browser->opened.empty());
        QVERIFY(f.backup().email().empty());
    }
};

QTEST_GUILESS_MAIN(DriveOfflineBackupTest)
#include "drive_offline_backup_test.moc"
