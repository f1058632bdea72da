// Backups on Drive: the upload and its labels, pruning, listing, download, and how requests fail.
#include "core/format_error.h"
#include "drive_fixture.h"
#include "services/drive/drive_messages.h"

#include <QTest>

#include <algorithm>
#include <set>

using namespace korvanta;
using namespace std::chrono_literals;

namespace {

// The Drive operations run against a fake Google service, and the tests check the requests it
// recorded as well as the outcome. Linking the account already makes requests, so base marks where
// those of the test begin. An upload opens a session with a POST, sends the content with a PUT and
// then prunes old files. Time is moved by hand while the exchange itself needs the event loop, so
// a test about silence first waits until the server has reached the expected point and only then
// advances the timers.
constexpr char kOwner[] = "owner@example.com";

// A failed link throws, so a test stops at the cause and not at some later check that depends on
// the link. The count is taken last, to cover every request made while linking.
struct LinkedDrive : test::DriveFixture {
    LinkedDrive() {
        const auto linked = link();
        if (linked.error)
            throw std::runtime_error("linking the fake account failed: " + linked.message());
        base = google.count();
    }

    // Waits for the end but leaves the verdict to the caller. Tests that have to act while an
    // upload is under way call drive->upload themselves.
    Completion upload(const std::string& envelope, const std::string& device, std::int64_t generation) {
        const Completion done = drive->upload(kOwner, envelope, device, generation);
        test::settled(done);
        return done;
    }

    int base = 0; // requests made while linking
};

// The text expected for a status that has no message of its own; 403 has one.
std::string statusMessage(int status) {
    return "تعذر إكمال النسخ على Google Drive (" + std::to_string(status) + ")؛ سيعاد المحاولة";
}

} // namespace

class DriveBackupTest : public QObject {
    Q_OBJECT

private slots:
    void anUploadIsNamedAndLabelledWithItsInstallationAndGeneration() {
        LinkedDrive f;
        // The Arabic letters take more than one byte each, so a length counted in characters would
        // not match the header checked below.
        const std::string envelope = "{\"v\":1,\"نص\":\"مشفر\"}";
        // The clock stands still during the upload, which makes the time in the file name
        // predictable.
        const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(f.clock.now()).time_since_epoch();
        QVERIFY(f.upload(envelope, "ABC", 57).succeeded());

        QCOMPARE(f.google.files.size(), std::size_t{1});
        const auto& file = f.google.files.front();
        const std::string name = "korvanta-ABC-57-" + std::to_string(milliseconds.count()) + ".krbackup";
        QCOMPARE(file.name, name);
        // Comparing the serialized text also pins the types: the generation is the string "57",
        // not a number.
        QCOMPARE(file.metadata.dump(), "{\"name\":\"" + name +
                                           "\",\"parents\":[\"appDataFolder\"],\"appProperties\":{\"device\":\"ABC\","
                                           "\"generation\":\"57\"}}");
        QCOMPARE(file.content, QByteArray::fromStdString(envelope));

        // The first request after linking opens the session, and the next one carries the content.
        const auto& start = f.google.requests.at(f.base);
        QCOMPARE(start.method, QByteArray("POST"));
        QCOMPARE(start.path, QStringLiteral("/upload/drive/v3/files"));
        QCOMPARE(start.queryValue("uploadType"), QStringLiteral("resumable"));
        QCOMPARE(start.queryValue("fields"), QStringLiteral("id"));
        QCOMPARE(start.header("content-type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(start.header("x-upload-content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(start.header("x-upload-content-length"), QByteArray::number(qsizetype(envelope.size())));
        const auto& content = f.google.requests.at(f.base + 1);
        QCOMPARE(content.method, QByteArray("PUT"));
        QCOMPARE(content.header("content-type"), QByteArray("application/octet-stream"));
        // Everything up to here, pruning included, uses the first access token; a needless refresh
        // would show as access-2.
        for (std::size_t i = f.base; i < f.google.requests.size(); ++i)
            QCOMPARE(f.google.requests[i].header("authorization"), QByteArray("Bearer access-1"));

        // Without an installation identifier the name keeps its two hyphens.
        QVERIFY(f.upload("x", "", 58).succeeded());
        QVERIFY(f.google.files.back().name.starts_with("korvanta--58-"));
    }

    void theTwelfthUploadPrunesTwoFilesOfThisInstallationAndNoneOfAnother() {
        LinkedDrive f;
        // Eleven files for ABC, and four for XYZ at i = 0, 3, 6 and 9. Mixing them by age means
        // that pruning by age alone would hit the wrong installation.
        for (int i = 0; i < 11; ++i) {
            f.google.addFile("ABC", i + 1);
            if (i % 3 == 0)
                f.google.addFile("XYZ", i + 1);
        }
        const std::vector<std::string> abcBefore = f.google.fileIdsOf("ABC");
        const std::vector<std::string> xyzBefore = f.google.fileIdsOf("XYZ");
        f.base = f.google.count();

        QVERIFY(f.upload("twelfth", "ABC", 12).succeeded());

        // The ids come newest first, so index 0 is the new upload and the old indexes 0 to 8 move
        // to 1 to 9. Twelve files less ten leaves two to delete, the old indexes 9 and 10.
        const std::vector<std::string> abcAfter = f.google.fileIdsOf("ABC");
        QCOMPARE(abcAfter.size(), std::size_t{10});
        // The newest (just uploaded) and the nine newest before it stay; the two oldest are gone.
        QCOMPARE(std::vector<std::string>(abcAfter.begin() + 1, abcAfter.end()),
                 std::vector<std::string>(abcBefore.begin(), abcBefore.begin() + 9));
        QCOMPARE(f.google.fileIdsOf("XYZ"), xyzBefore);
        QCOMPARE(f.google.count("DELETE", "/drive/v3/files/"), 2);
        // A set, because the order of the deletions does not matter.
        std::set<QString> deleted;
        for (const auto& request : f.google.requests)
            if (request.method == "DELETE")
                deleted.insert(request.path);
        QCOMPARE(deleted, (std::set<QString>{"/drive/v3/files/" + QString::fromStdString(abcBefore[9]),
                                             "/drive/v3/files/" + QString::fromStdString(abcBefore[10])}));
    }

    void aListingOf230FilesTakesThreeRequestsAndComesNewestFirst() {
        LinkedDrive f;
        for (int i = 0; i < 230; ++i)
            f.google.addFile(i % 2 ? "ABC" : "XYZ", i);
        const auto listed = f.list();
        QVERIFY2(!listed.error, listed.message().c_str());
        QCOMPARE(listed.value->size(), std::size_t{230});
        // The times are compared as text, newest first; equal neighbours would pass as well.
        QVERIFY(std::is_sorted(listed.value->begin(), listed.value->end(), [](const Json& a, const Json& b) {
            return a["createdTime"].get<std::string>() > b["createdTime"].get<std::string>();
        }));
        std::set<std::string> ids;
        for (const Json& file : *listed.value)
            ids.insert(file["id"].get<std::string>());
        // 230 different ids show that no page was read twice in place of another.
        QCOMPARE(ids.size(), std::size_t{230});
        // The last file added has i = 229, which is odd and therefore belongs to ABC.
        QVERIFY(listed.value->front()["appProperties"]["device"] == "ABC");

        // Pages of 100 give 100 + 100 + 30 files.
        QCOMPARE(f.google.count("GET", "/drive/v3/files"), 3);
        const auto& first = f.google.requests.at(f.base);
        QVERIFY(!first.query.hasQueryItem("pageToken"));
        QCOMPARE(first.queryValue("pageSize"), QStringLiteral("100"));
        QCOMPARE(first.queryValue("fields"), QStringLiteral("nextPageToken,files(id,name,createdTime,appProperties)"));
        // The fake service uses the position of the next file as its page token.
        QCOMPARE(f.google.requests.at(f.base + 1).queryValue("pageToken"), QStringLiteral("100"));
        QCOMPARE(f.google.requests.at(f.base + 2).queryValue("pageToken"), QStringLiteral("200"));
    }

    void a401IsRepeatedOnceWithAFreshToken() {
        LinkedDrive f;
        f.google.addFile("ABC", 1);
        f.google.expireAccessTokens(); // the held token is no longer accepted
        const auto listed = f.list();
        QVERIFY2(!listed.error, listed.message().c_str());
        QCOMPARE(listed.value->size(), std::size_t{1});
        QCOMPARE(f.google.count() - f.base, 3); // 401, refresh, 200
        QCOMPARE(f.google.requests.at(f.base + 1).path, QStringLiteral("/token"));
        QCOMPARE(f.google.requests.back().header("authorization"), QByteArray("Bearer access-2"));

        f.base = f.google.count();
        // Two forced answers cover the first try and its repeat, so the fresh token is refused
        // too.
        f.google.force("GET", "/drive/v3/files", 401, 2);
        const auto refused = f.list();
        QCOMPARE(refused.message(), statusMessage(401));
        // Two of the counted requests belong to the first half of the test, the 401 and the 200.
        QCOMPARE(f.google.count("GET", "/drive/v3/files") - 2, 2); // two tries, no third
    }

    void otherStatusesGiveTheirMessages() {
        const std::pair<int, std::string> cases[] = {
            {403, std::string(kDriveForbidden)},
            {500, statusMessage(500)},
            {404, statusMessage(404)},
            {302, statusMessage(302)}, // a redirect is not followed with the token
        };
        for (const auto& [status, message] : cases) {
            LinkedDrive f;
            f.google.force("GET", "/drive/v3/files", status);
            const auto listed = f.list();
            QCOMPARE(listed.message(), message);
            QVERIFY(listed.failedWith<StateError>());
            // One request only: unlike a 401, these statuses are not tried again straight away.
            QCOMPARE(f.google.count() - f.base, 1);
        }
    }

    void aFileIdOutsideDrivesShapeIsRefusedWithoutARequest() {
        LinkedDrive f;
        // Placed in an address, some of these would change the path or add a query: "abc?alt=json"
        // would bring its own alt parameter.
        for (const std::string id : {"a/b", "a.b", "..", "", "abc?alt=json", "ab c", "ملف"}) {
            test::Outcome<std::string> fetched;
            f.drive->download(kOwner, id, fetched.callback());
            // Checked without waiting, because the refusal arrives within the call itself.
            QVERIFY(fetched.arrived);
            QVERIFY2(fetched.failedWith<FormatError>(), id.c_str());
            QCOMPARE(fetched.message(), std::string(kDriveFileIdInvalid));
        }
        QCOMPARE(f.google.count(), f.base);

        auto& stored = f.google.addFile("ABC", 4);
        stored.content = QByteArray("{\"نسخة\":\"مشفرة\"}");
        test::Outcome<std::string> fetched;
        f.drive->download(kOwner, stored.id, fetched.callback());
        QVERIFY(fetched.wait());
        QCOMPARE(*fetched.value, std::string("{\"نسخة\":\"مشفرة\"}"));
        QCOMPARE(f.google.requests.back().queryValue("alt"), QStringLiteral("media"));

        // stored is the server's own entry, so this changes what the next download receives. The
        // byte 0xff never occurs in UTF-8, so the answer is refused as malformed text. The length
        // 9 is the two bytes plus the seven of " broken".
        stored.content = QByteArray("\xff\xfe broken", 9);
        test::Outcome<std::string> broken;
        f.drive->download(kOwner, stored.id, broken.callback());
        QVERIFY(broken.wait());
        QVERIFY(broken.failedWith<FormatError>());
    }

    void anUploadSessionOffTheApiHostIsRefusedBeforeTheContentIsSent() {
        struct Case {
            const char* rule;
            std::function<void(test::FakeGoogleService&)> arrange;
        };
        // Each case differs from the API address in one respect. They are functions because the
        // port is known only once the fake service runs.
        const Case cases[] = {
            {"another host", [](auto& g) { g.uploadLocationOverride = "http://upload.example.net/upload?id=1"; }},
            {"another scheme",
             [](auto& g) { g.uploadLocationOverride = QString("https://127.0.0.1:%1/upload?id=1").arg(g.port()); }},
            {"another port",
             [](auto& g) { g.uploadLocationOverride = QString("http://127.0.0.1:%1/u").arg(g.port() + 1); }},
            {"a relative address", [](auto& g) { g.uploadLocationOverride = "/upload/drive/v3/files?upload_id=1"; }},
            {"no address", [](auto& g) { g.uploadLocationMissing = true; }},
        };
        for (const Case& c : cases) {
            LinkedDrive f;
            // Arranged after linking, so that only the upload meets the changed answer.
            c.arrange(f.google);
            const Completion done = f.upload("envelope", "ABC", 5);
            QVERIFY2(done.failed(), c.rule);
            QVERIFY2(done.errorMessage() == kDriveAnswerInvalid, c.rule);
            QVERIFY2(f.google.count() - f.base == 1, c.rule); // the session request only
            QVERIFY2(f.google.files.empty(), c.rule);
        }
    }

    void aRequestWithoutAnswerGivesUpAfter45Seconds() {
        LinkedDrive f;
        f.google.force("GET", "/drive/v3/files", 0); // held: never answered
        test::Outcome<std::vector<Json>> listed;
        f.drive->list(kOwner, listed.callback());
        // The request must have reached the server before time moves, or the 45 seconds would not
        // be measured against an unanswered request.
        QTRY_COMPARE(f.google.count("GET", "/drive/v3/files"), 1);
        f.timers.advance(44s);
        QVERIFY(!listed.arrived);
        f.timers.advance(1s);
        // The timeout is delivered while the timers advance, so no further waiting is needed.
        QVERIFY(listed.arrived);
        QVERIFY(listed.failedWith<HttpTimeout>());
        QVERIFY(!listed.failedWith<StateError>()); // the scheduler reports its general message
        // The service does not repeat the request itself after a timeout.
        QCOMPARE(f.google.count("GET", "/drive/v3/files"), 1);
    }

    void anUploadThatKeepsMovingIsNotCutAfter45Seconds() {
        // A shop uplink: the backup goes out a little every few seconds, for minutes in all.
        LinkedDrive f;
        f.google.readPace = 1024 * 1024; // every 3 seconds: far more than the socket buffers hold in 45
        // 32 MiB at 1 MiB every 3 seconds takes about 96 seconds, roughly twice the limit on
        // silence. Socket buffers take in some of it early, so the check below asks for more than
        // 60 seconds and not for an exact time.
        const std::string envelope(32 * 1024 * 1024, 'k');
        const TimePoint start = f.clock.now();
        const Completion done = f.drive->upload(kOwner, envelope, "ABC", 7);
        // The bound of 30 minutes is in test time and ends the loop if the upload never finishes.
        while (done.isPending() && f.clock.now() - start < 30min) {
            f.timers.advance(3s);
            qint64 taken = 0;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    // A single drip may yield less than the pace, so the amounts are added up.
                    // Each step waits for its full share before time moves on, since otherwise the
                    // steps could add up to a real silence. The end of the upload also ends the
                    // wait, as the last share may be smaller.
                    taken += f.google.drip();
                    return taken >= f.google.readPace || !done.isPending();
                },
                10000));
        }
        QVERIFY2(done.succeeded(), done.errorMessage().c_str());
        QVERIFY(f.clock.now() - start > 60s);
        // One session for the whole upload: it was never started over.
        QCOMPARE(f.google.count("POST", "/upload/drive/v3/files"), 1);
        QCOMPARE(f.google.files.at(0).content.size(), qsizetype(envelope.size()));
    }

    void anUploadCutOffBySilenceResumesWhereTheSessionStands() {
        LinkedDrive f;
        f.google.stallUploadsAfter = 100'000; // then the server hangs
        std::string envelope(300'000, 'r');
        // With equal bytes throughout, a rest sent from the wrong position would go unnoticed; the
        // differing last byte reveals it.
        envelope.back() = 'z';
        const Completion done = f.drive->upload(kOwner, envelope, "ABC", 8);
        // Exactly this many bytes have to be held before time moves, because the resumed part is
        // expected to begin there.
        QTRY_COMPARE(f.google.heldBytes(), qsizetype(100'000));
        f.timers.advance(44s);
        QVERIFY(done.isPending());
        f.timers.advance(1s);
        QVERIFY(test::settled(done));
        QVERIFY2(done.succeeded(), done.errorMessage().c_str());

        QCOMPARE(f.google.files.size(), std::size_t{1});
        QCOMPARE(f.google.files.at(0).content, QByteArray::fromStdString(envelope));
        QCOMPARE(f.google.count("POST", "/upload/drive/v3/files"), 1); // the same session
        std::vector<QByteArray> ranges;
        for (const auto& request : f.google.requests)
            if (request.method == "PUT")
                ranges.push_back(request.header("content-range") + " " + QByteArray::number(request.body.size()));
        // The first PUT has no body and asks how far the session got. The second sends what is
        // missing: bytes 100000 to 299999, both ends included, are 300,000 - 100,000 = 200,000
        // bytes.
        QCOMPARE(ranges, (std::vector<QByteArray>{"bytes */300000 0", "bytes 100000-299999/300000 200000"}));
    }

    void aSessionThatIsGoneIsNotResumed() {
        LinkedDrive f;
        f.google.stallUploadsAfter = 10;
        const Completion done = f.drive->upload(kOwner, std::string(50'000, 'g'), "ABC", 9);
        QTRY_COMPARE(f.google.heldBytes(), qsizetype(10));
        // Forced only after the stall, so the first PUT is not affected and the 404 meets the
        // request that follows the silence.
        f.google.force("PUT", "/upload/drive/v3/files", 404); // the session expired meanwhile
        f.timers.advance(45s);
        QVERIFY(test::settled(done));
        QCOMPARE(done.errorMessage(), statusMessage(404));
        // The ten bytes that did arrive must not turn into a file.
        QVERIFY(f.google.files.empty());
    }

    void operationsForAnotherAccountMakeNoRequest() {
        LinkedDrive f;
        const Completion done = f.drive->upload("someone-else@example.com", "envelope", "ABC", 1);
        QVERIFY(test::settled(done));
        QCOMPARE(done.errorMessage(), std::string(kRelinkDrive));
        // The account is compared before anything is sent, so the count stays where linking left
        // it.
        QCOMPARE(f.google.count(), f.base);
    }
};

QTEST_GUILESS_MAIN(DriveBackupTest)
#include "drive_backup_test.moc"
