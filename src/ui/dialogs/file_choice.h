#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace korvanta::ui::file_choice {

// The platform's file dialogs, opened without a nested event loop: done gets the chosen path, or
// nothing when the user cancels. Tests answer the next choice in advance with answerNextWith, so
// no native dialog ever waits for a click.
using Done = std::function<void(std::optional<QString> path)>;

// One existing file; nameFilter as QFileDialog takes it ("نسخ احتياطية (*.krbackup)").
void openFile(QWidget* window, const QString& title, const QString& nameFilter, Done done);
// One picture file of a format this build can read.
void openPicture(QWidget* window, const QString& title, Done done);
// Where to write a file, starting at suggestedName; the platform asks before overwriting.
void saveFile(QWidget* window, const QString& title, const QString& suggestedName, const QString& nameFilter,
              Done done);

// Test seam: the next choice of any kind answers this (a path, or nothing for cancel) without
// showing a dialog.
void answerNextWith(std::optional<QString> path);

} // namespace korvanta::ui::file_choice
