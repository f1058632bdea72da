#include "ui/pages/protection/backup_files.h"

#include "core/state_error.h"
#include "ui/dialogs/file_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

namespace korvanta::ui::backup_files {
namespace {

// Runs work on a worker and hands its outcome to done on the application's thread, where the
// receiver is checked: a QPointer may only be read on its own object's thread.
template <class Result>
void offThread(QObject* context, std::function<Result()> work, std::function<void(Result)> done) {
    QPointer<QObject> receiver(context);
    QThreadPool::globalInstance()->start([receiver, work = std::move(work), done = std::move(done)] {
        Result result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, done, result = std::move(result)]() mutable {
                if (receiver)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

struct ReadResult {
    std::string text;
    std::exception_ptr error;
};

} // namespace

void read(QObject* context, QString path, TextDone done, qint64 maxBytes) {
    offThread<ReadResult>(
        context,
        [path, maxBytes]() -> ReadResult {
            QFile file(path);
            // The size is checked before anything is read, so a huge file costs nothing.
            if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
                return {{}, refusal(kUnreadable)};
            const QByteArray bytes = file.read(maxBytes + 1);
            if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError)
                return {{}, refusal(kUnreadable)};
            return {bytes.toStdString(), nullptr};
        },
        [done = std::move(done)](ReadResult result) { done(std::move(result.text), result.error); });
}

void write(QObject* context, QString path, std::string text, WriteDone done) {
    file_writer::write(context, std::move(path), std::move(text), std::move(done));
}

} // namespace korvanta::ui::backup_files
