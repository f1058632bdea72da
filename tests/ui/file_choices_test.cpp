// Picking files without native dialogs in tests, and turning a picture file into the Base64 PNG a
// record stores: scaled to the asked width, refused above the size limit, ignored when it is not
// a picture, delivered on the window's thread and never to a receiver that is gone.
#include "support/gui_test_main.h"
#include "support/temp_dir.h"
#include "ui/dialogs/file_choice.h"
#include "ui/widgets/picture_file.h"

#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

using namespace korvanta;
using namespace korvanta::ui;

namespace {

// Passes the format on to save, so the encoding follows the argument and not the suffix in the
// name.
QString writePicture(const test::TempDir& folder, const char* name, QSize size, const char* format = "PNG") {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString path = QString::fromStdString((folder.path() / name).string());
    picture.save(path, format);
    return path;
}

QImage decoded(const QString& base64) {
    return QImage::fromData(QByteArray::fromBase64(base64.toLatin1()), "PNG");
}

} // namespace

class FileChoicesTest : public QObject {
    Q_OBJECT

private slots:
    void aChoiceAnsweredInAdvanceComesBackWithoutADialog() {
        QWidget window;
        std::vector<std::optional<QString>> answers;
        const auto record = [&](std::optional<QString> path) { answers.push_back(path); };

        // Each answer is set before the choice that uses it: a path for the open, then nullopt for
        // the save, which stands for a choice that ends without a file.
        file_choice::answerNextWith(QStringLiteral("/tmp/shop.krbackup"));
        file_choice::openFile(&window, QStringLiteral("استعادة"), QStringLiteral("*.krbackup"), record);
        file_choice::answerNextWith(std::nullopt);
        file_choice::saveFile(&window, QStringLiteral("تصدير"), QStringLiteral("a.csv"), QStringLiteral("*.csv"),
                              record);
        // Both callbacks must run, the one without a file too, so the count is checked before the
        // answers are indexed.
        QTRY_COMPARE(answers.size(), std::size_t(2));
        QCOMPARE(answers[0], std::optional<QString>(QStringLiteral("/tmp/shop.krbackup")));
        QVERIFY(!answers[1].has_value());
        // Counts hidden windows too, so the one left is `window`, which is never shown.
        QVERIFY(QApplication::topLevelWidgets().size() == 1); // no file dialog was opened
    }

    void aPictureIsScaledToTheAskedWidthWithItsProportions() {
        test::TempDir folder;
        struct Case {
            QSize size;
            int width;
            QSize expected;
        };
        // The width alone sets the scale, up as well as down: 10x5 grows 25.6 times to 256x128,
        // 1000x500 shrinks to 192x96, and 300x600 becomes 256x512, taller than the asked width.
        for (const Case& c :
             {Case{{10, 5}, 256, {256, 128}}, Case{{1000, 500}, 192, {192, 96}}, Case{{300, 600}, 256, {256, 512}}}) {
            const QString path = writePicture(folder, "p.jpg", c.size, "JPG");
            const PictureResult result = encodePictureFile({path, c.width, 5 * 1024 * 1024, QStringLiteral("كبيرة")});
            QVERIFY(result.base64.has_value());
            QVERIFY(result.refusal.isEmpty());
            QCOMPARE(decoded(*result.base64).size(), c.expected);
        }
    }

    void theSizeLimitAcceptsAFileOfExactlyItsSizeAndRefusesOneByteMore() {
        test::TempDir folder;
        const QString path = writePicture(folder, "p.png", {40, 40});
        // Reads the size from the saved file, so the limit is tested to the byte however well the
        // encoder packed the picture.
        const qint64 size = QFileInfo(path).size();
        const QString tooLarge = QStringLiteral("اختر صورة لا تتجاوز 5 ميجابايت");

        QVERIFY(encodePictureFile({path, 256, size, tooLarge}).base64.has_value());
        const PictureResult refused = encodePictureFile({path, 256, size - 1, tooLarge});
        QVERIFY(!refused.base64.has_value());
        QCOMPARE(refused.refusal, tooLarge);
    }

    void aFileThatIsNotAPictureGivesNeitherPictureNorRefusal() {
        test::TempDir folder;
        test::writeFile(folder.path() / "notes.png", "these are not pixels");
        // One file has a picture's suffix but holds 20 bytes of text, the other was never written.
        // Both stay below the limit of 1000, so a refusal "x" could not be blamed on size.
        for (const char* name : {"notes.png", "missing.png"}) {
            const PictureResult result =
                encodePictureFile({QString::fromStdString((folder.path() / name).string()), 256, 1000, "x"});
            QVERIFY(!result.base64.has_value());
            QVERIFY(result.refusal.isEmpty());
        }
    }

    void loadingAPictureAnswersOnTheWindowsThreadAndNeverToAReceiverThatIsGone() {
        test::TempDir folder;
        const QString path = writePicture(folder, "p.png", {20, 10});
        QWidget dialog;
        std::optional<PictureResult> result;
        QThread* answeredOn = nullptr;
        loadPicture(&dialog, {path, 64, 1 << 20, QString()}, [&](PictureResult r) {
            result = std::move(r);
            answeredOn = QThread::currentThread();
        });
        // Waiting here runs the event loop, which lets the answer reach this thread, and keeps the
        // locals captured by reference alive until it has come.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(answeredOn, QThread::currentThread());
        QCOMPARE(decoded(*result->base64).size(), QSize(64, 32));

        bool calledAfterClose = false;
        auto* closing = new QWidget;
        // The receiver is deleted straight after the call, whatever stage the loading has reached
        // by then.
        loadPicture(closing, {path, 64, 1 << 20, QString()}, [&](PictureResult) { calledAfterClose = true; });
        delete closing;
        // The pool is drained first and the event loop runs afterwards, so an answer still queued
        // would have its chance to arrive. Without both steps the flag could be false only because
        // the check came too early.
        QThreadPool::globalInstance()->waitForDone();
        QTest::qWait(50);
        QVERIFY(!calledAfterClose);
    }
};

// Q_OBJECT is used in a source file here, so the moc output has to be included after the class for
// its meta-object code to be built.
KORVANTA_GUI_TEST_MAIN(FileChoicesTest)
#include "file_choices_test.moc"
