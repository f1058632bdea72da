/*
 * Runs each secret operation as its own QtKeychain job and reports the result when that job
 * finishes, through a callback for reads and a Completion for writes and removals. A call sets the
 * job up, connects its finished signal and only then starts it, so the result cannot be missed.
 * The handlers capture the job and the callback but not the store, so a running job does not
 * depend on the store object.
 */
#include "services/keychain_secret_store.h"

#include <qt6keychain/keychain.h>

#include <QObject>

#include <stdexcept>

namespace korvanta {
namespace {

template <typename Job> Job* makeJob(const QString& service, const std::string& name) {
    auto* job = new Job(service);
    // The job deletes itself after it has finished, so callers must neither delete it nor keep the
    // pointer beyond the finished handler.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(name));
    return job;
}

std::exception_ptr failureOf(const QKeychain::Job& job) {
    return std::make_exception_ptr(std::runtime_error("secure key storage: " + job.errorString().toStdString()));
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

void KeychainSecretStore::read(const std::string& name, std::function<void(Read)> done) {
    auto* job = makeJob<QKeychain::ReadPasswordJob>(m_service, name);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        Read result;
        if (job->error() == QKeychain::NoError) {
            result.status = Read::Status::Found;
            result.value = job->textData().toStdString();
        } else if (job->error() == QKeychain::EntryNotFound) {
            // An absent entry is reported apart from a failure, so a caller can tell "nothing
            // stored" from "storage could not be read".
            result.status = Read::Status::Missing;
        } else {
            result.status = Read::Status::Failed;
            result.error = job->errorString().toStdString();
        }
        done(std::move(result));
    });
    job->start();
}

Completion KeychainSecretStore::write(const std::string& name, const std::string& value) {
    Completion done;
    auto* job = makeJob<QKeychain::WritePasswordJob>(m_service, name);
    job->setTextData(QString::fromStdString(value));
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done] {
        if (job->error() == QKeychain::NoError)
            done.succeed();
        else
            done.fail(failureOf(*job));
    });
    job->start();
    return done;
}

Completion KeychainSecretStore::remove(const std::string& name) {
    Completion done;
    auto* job = makeJob<QKeychain::DeletePasswordJob>(m_service, name);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done] {
        // Removing an entry that does not exist counts as success, because the wanted state is
        // already reached; a removal can therefore be repeated.
        if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
            done.succeed();
        else
            done.fail(failureOf(*job));
    });
    job->start();
    return done;
}

} // namespace korvanta
