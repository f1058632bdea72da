#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <string>

class QObject;

namespace korvanta::ui::file_writer {

// Writing a file the user chose, on a worker thread, so that the window keeps painting while the
// disk works. The bytes go to a temporary file that replaces the chosen one only when complete, so
// a failed write leaves the place as it was. done runs on the application's thread with the
// refusal to show (kUnwritable), or none; not at all when context is gone by then.
inline constexpr char kUnwritable[] = "تعذر حفظ الملف في المكان المختار";

using Done = std::function<void(std::exception_ptr error)>;

void write(QObject* context, QString path, std::string bytes, Done done);

} // namespace korvanta::ui::file_writer
