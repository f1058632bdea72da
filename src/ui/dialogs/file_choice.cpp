/*
 * Opens file dialogs that report through a callback and return at once. openFile() and saveFile()
 * first look for an answer set in advance, and only without one do they build a dialog and pass it
 * to open(), which turns its result into a path or nothing.
 */
#include "ui/dialogs/file_choice.h"

#include <QFileDialog>
#include <QImageReader>
#include <QStringList>
#include <QTimer>

namespace korvanta::ui::file_choice {
namespace {

// The outer optional says whether an answer is waiting; the inner one holds the path, or nothing
// for cancel.
std::optional<std::optional<QString>>& pendingAnswer() {
    static std::optional<std::optional<QString>> answer;
    return answer;
}

// Answers from the test seam when one is waiting; true when it did.
bool answeredInAdvance(QWidget* window, const Done& done) {
    if (!pendingAnswer())
        return false;
    const std::optional<QString> answer = *pendingAnswer();
    pendingAnswer().reset();
    // Delivered from the event loop, after the caller has returned; if window is destroyed before
    // then, done is not called.
    QTimer::singleShot(0, window, [done, answer] { done(answer); });
    return true;
}

void open(QFileDialog* dialog, const Done& done) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done](int result) {
        // The dialog can still be asked here: delete-on-close deletes it later, from the event
        // loop.
        const QStringList chosen = dialog->selectedFiles();
        done(result == QDialog::Accepted && !chosen.isEmpty() ? std::optional<QString>(chosen.first()) : std::nullopt);
    });
    dialog->open();
}

QString pictureFilter() {
    QStringList patterns;
    // With the formats "jpg" and "png" the filter reads "صور (*.jpg *.png)".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("صور (%1)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace

void answerNextWith(std::optional<QString> path) {
    pendingAnswer() = std::move(path);
}

void openFile(QWidget* window, const QString& title, const QString& nameFilter, Done done) {
    if (answeredInAdvance(window, done))
        return;
    auto* dialog = new QFileDialog(window, title, QString(), nameFilter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    open(dialog, done);
}

void openPicture(QWidget* window, const QString& title, Done done) {
    // The waiting answer is left to openFile(); taking it here as well would use it up twice.
    openFile(window, title, pictureFilter(), std::move(done));
}

void saveFile(QWidget* window, const QString& title, const QString& suggestedName, const QString& nameFilter,
              Done done) {
    if (answeredInAdvance(window, done))
        return;
    auto* dialog = new QFileDialog(window, title, QString(), nameFilter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(suggestedName);
    open(dialog, done);
}

} // namespace korvanta::ui::file_choice
