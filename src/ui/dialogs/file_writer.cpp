/*
 * Writes a file on a pool thread, then queues the outcome back to the application's thread, where
 * done runs only if context still exists; the file is written either way.
 */
#include "ui/dialogs/file_writer.h"

#include "core/state_error.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>

namespace korvanta::ui::file_writer {

void write(QObject* context, QString path, std::string bytes, Done done) {
    QPointer<QObject> receiver(context);
    QThreadPool::globalInstance()->start([receiver, path = std::move(path), bytes = std::move(bytes),
                                          done = std::move(done)] {
        QSaveFile file(path);
        // The steps stop at the first failure. QSaveFile replaces the target only in commit(), so
        // a failed or short write leaves an existing file as it was.
        const bool written = file.open(QIODevice::WriteOnly) &&
                             file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit();
        // A null pointer tells done that the write succeeded.
        const std::exception_ptr error = written ? nullptr : refusal(kUnwritable);
        // The receiver is checked on the application's thread: a QPointer is only read on its
        // object's own thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, done, error] {
                if (receiver)
                    done(error);
            },
            Qt::QueuedConnection);
    });
}

} // namespace korvanta::ui::file_writer
