/*
 * Writes a damaged database's bytes to a new file in the same directory, and lists the files kept
 * that way. Writing and listing build the name prefix with one helper, so a change to it affects
 * both, and copies under an old prefix would no longer be listed. The UTC time after the prefix
 * tells copies apart.
 */
#include "storage/damaged_copy.h"

#include "storage/log_format.h"
#include "storage/storage_error.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace korvanta::storage {
namespace {

std::string utcTimeText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    // A four-digit year gives 16 characters, well within the buffer.
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%SZ", &utc);
    return std::string(text, length);
}

std::string copyPrefix(const std::filesystem::path& database) {
    return database.filename().string() + std::string(kDamagedCopyInfix);
}

} // namespace

std::filesystem::path keepDamagedCopy(const std::filesystem::path& database, std::string_view bytes, FileIo& io) {
    const std::string base = (database.parent_path() / copyPrefix(database)).string() + utcTimeText();
    for (int attempt = 1;; ++attempt) {
        const std::filesystem::path copy = attempt == 1 ? base : base + "-" + std::to_string(attempt);
        // O_EXCL refuses an existing name, so no earlier copy is overwritten: a second copy within
        // the same second ends in -2, a third in -3.
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            throw StorageError("cannot keep a copy of the damaged file as " + copy.string() + ": " +
                               systemErrorText(errno) + "; the file was left untouched");
        const bool written = writeAll(io, fd, bytes) && io.datasync(fd) == 0;
        // Saved now because close and unlink may change errno.
        const int error = errno;
        ::close(fd);
        if (!written) {
            ::unlink(copy.c_str());
            throw StorageError("cannot keep a copy of the damaged file as " + copy.string() + ": " +
                               systemErrorText(error) + "; the file was left untouched");
        }
        // The new name is a directory entry, which syncing the file's data does not cover.
        syncDirectory(database.parent_path(), io);
        return copy;
    }
}

std::vector<std::filesystem::path> damagedCopiesOf(const std::filesystem::path& database) {
    std::vector<std::filesystem::path> copies;
    const std::string prefix = copyPrefix(database);
    std::error_code error;
    const std::filesystem::path directory = database.parent_path().empty() ? "." : database.parent_path();
    // A directory that cannot be opened gives an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        if (entry.path().filename().string().starts_with(prefix))
            copies.push_back(entry.path());
    // The time in the name sorts as text.
    std::sort(copies.begin(), copies.end());
    return copies;
}

} // namespace korvanta::storage
