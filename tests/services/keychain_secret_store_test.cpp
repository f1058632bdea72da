// The real secret store through QtKeychain. Run on a private session bus with an unlocked keyring
// (see the test registration); the last case takes the bus away to show there is no fallback.
#include "services/keychain_secret_store.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

#include <cstdlib>

using namespace korvanta;

namespace {

// Turns the callback interface into a plain return value: qWaitFor keeps the event loop running,
// so an answer that arrives later can still be delivered. With no answer inside ten seconds the
// caller gets Failed with the text "no answer", which cannot be confused with Missing.
SecretStore::Read readNow(SecretStore& store, const std::string& name) {
    std::optional<SecretStore::Read> result;
    store.read(name, [&](SecretStore::Read read) { result = std::move(read); });
    (void)QTest::qWaitFor([&] { return result.has_value(); }, 10000);
    return result.value_or(SecretStore::Read{SecretStore::Read::Status::Failed, {}, "no answer"});
}

// Runs the event loop until the completion stops pending or ten seconds pass. It returns the
// completion either way, so the caller still has to check how it ended.
Completion settled(const Completion& done) {
    (void)QTest::qWaitFor([&] { return !done.isPending(); }, 10000);
    return done;
}

// Every file under the directory that holds the text.
QStringList filesHolding(const QString& directory, const QByteArray& text) {
    QStringList found;
    // Hidden is needed to reach dot files and to descend into dot directories such as .config.
    QDirIterator files(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // The search is on raw bytes, so the text is also found inside a binary file. A file that
        // cannot be opened is passed over.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found << file.fileName();
    }
    return found;
}

} // namespace

class KeychainSecretStoreTest : public QObject {
    Q_OBJECT

private slots:
    void entriesAreWrittenReadAndRemoved() {
        KeychainSecretStore store(QStringLiteral("korvanta-test"));
        // Needs a keyring without this entry. Missing, as opposed to Failed, also shows that the
        // secret service answered.
        QCOMPARE(readNow(store, "offline-backup-key").status, SecretStore::Read::Status::Missing);
        QVERIFY(settled(store.write("offline-backup-key", "a-recovery-key")).succeeded());
        const SecretStore::Read read = readNow(store, "offline-backup-key");
        QCOMPARE(read.status, SecretStore::Read::Status::Found);
        QCOMPARE(read.value, std::string("a-recovery-key"));
        QVERIFY(settled(store.remove("offline-backup-key")).succeeded());
        QCOMPARE(readNow(store, "offline-backup-key").status, SecretStore::Read::Status::Missing);
    }

    // The function changes nothing in the environment itself: it needs a run in which no secret
    // service answers, while the case above needs one that does.
    void withoutASecretServiceEverythingFailsAndNothingIsWritten() {
        KeychainSecretStore store(QStringLiteral("korvanta-test-nobus"));
        QVERIFY(settled(store.write("offline-backup-key", "must-not-land-on-disk")).failed());
        QCOMPARE(readNow(store, "offline-backup-key").status, SecretStore::Read::Status::Failed);
        // An unset or empty variable is skipped, because an empty path would make the iterator
        // walk the current directory. The XDG directories are searched separately since they may
        // lie outside HOME.
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            if (const QByteArray directory = qgetenv(variable); !directory.isEmpty())
                QCOMPARE(filesHolding(QString::fromLocal8Bit(directory), "must-not-land-on-disk"), QStringList());
    }
};

QTEST_GUILESS_MAIN(KeychainSecretStoreTest)
#include "keychain_secret_store_test.moc"
