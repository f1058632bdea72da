#include "ui/widgets/picture_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace korvanta::ui {

PictureResult encodePictureFile(const PictureRequest& request) {
    const QFileInfo file(request.path);
    if (!file.isFile())
        return {};
    if (file.size() > request.maxFileBytes)
        return {std::nullopt, request.tooLarge};

    QImageReader reader(request.path);
    const QImage frame = reader.read(); // the first frame of an animated file
    if (frame.isNull() || frame.width() <= 0)
        return {};
    const QImage scaled = frame.scaledToWidth(request.width, Qt::SmoothTransformation);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "PNG") || png.isEmpty())
        return {};
    return {QString::fromLatin1(png.toBase64()), QString()};
}

void loadPicture(QObject* context, PictureRequest request, std::function<void(PictureResult)> done) {
    // The answer is posted to the application object, which outlives every window, and only there
    // is the receiver checked: a QPointer may be read safely on its own object's thread only.
    QPointer<QObject> receiver(context);
    QThreadPool::globalInstance()->start([receiver, request = std::move(request), done = std::move(done)] {
        PictureResult result = encodePictureFile(request);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [receiver, done, result = std::move(result)] {
                if (receiver)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace korvanta::ui
