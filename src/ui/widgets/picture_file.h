#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace korvanta::ui {

// A picture file made ready to store in a record: its first frame scaled to a width (the height
// in proportion; smaller pictures are enlarged), encoded as PNG and written as Base64 text.
struct PictureRequest {
    QString path;
    int width = 256;
    qint64 maxFileBytes = 5 * 1024 * 1024; // a file of exactly this size is accepted
    QString tooLarge;                      // the refusal for a larger file
};

// What came of it: the Base64 text; or the refusal; or neither, when the file could not be read
// or decoded as a picture.
struct PictureResult {
    std::optional<QString> base64;
    QString refusal;
};

// The work itself, on the calling thread.
PictureResult encodePictureFile(const PictureRequest& request);

// Runs encodePictureFile on a worker, so a large photo never holds the window, and calls done on
// context's thread; nothing is called when context is gone by then.
void loadPicture(QObject* context, PictureRequest request, std::function<void(PictureResult)> done);

} // namespace korvanta::ui
