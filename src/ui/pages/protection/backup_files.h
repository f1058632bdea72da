#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>

class QObject;

namespace korvanta::ui {

// Reading a backup the owner chose, and writing an exported one, on a worker thread: a backup may
// be a hundred megabytes, and the window keeps painting meanwhile. done runs on the thread of
// context, and not at all when context is gone by then. Failures carry the sentence to show.
namespace backup_files {

inline constexpr qint64 kMaxBackupBytes = 100 * 1024 * 1024; // a file of exactly this size is read
inline constexpr char kUnreadable[] = "تعذر قراءة الملف أو حجمه أكبر من 100 ميجابايت";

using TextDone = std::function<void(std::string text, std::exception_ptr error)>;
using WriteDone = std::function<void(std::exception_ptr error)>;

// The file's bytes as text; refused when the file cannot be read or holds more than maxBytes.
void read(QObject* context, QString path, TextDone done, qint64 maxBytes = kMaxBackupBytes);
// Writes text to path through a temporary file, so a failed write leaves no half file behind
// (file_writer::write).
void write(QObject* context, QString path, std::string text, WriteDone done);

} // namespace backup_files
} // namespace korvanta::ui
