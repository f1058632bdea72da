/*
 * Wraps the POSIX calls for reading, writing and syncing files. Writes and syncs go through a
 * FileIo, so a caller can substitute one that fails, while opening and reading call the system
 * directly. Writing reports failure by returning false with errno set; reading throws
 * StorageError.
 */
#include "storage/file_io.h"

#include "storage/storage_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvanta::storage {
namespace {

class PosixFileIo final : public FileIo {
public:
    ssize_t write(int fd, const char* data, std::size_t size) override { return ::write(fd, data, size); }
    int datasync(int fd) override { return ::fdatasync(fd); }
};

} // namespace

std::shared_ptr<FileIo> FileIo::posix() {
    static const auto io = std::make_shared<PosixFileIo>();
    return io;
}

bool writeAll(FileIo& io, int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = io.write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Zero progress on non-empty data would repeat this loop forever. Such a return does not
        // set errno, so EIO gives the caller an error to report.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string readWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw StorageError("cannot open " + path.string() + ": " + systemErrorText(errno));
    // Keeps errno before close can overwrite it, and closes the descriptor because the throw skips
    // the close at the end.
    const auto failed = [&](const char* what) {
        const int error = errno;
        ::close(fd);
        return StorageError(std::string(what) + " " + path.string() + ": " + systemErrorText(error));
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        throw failed("cannot read");
    // Read straight into a buffer of the file's size: growing it while reading would copy a large
    // file several times over. The file may still grow meanwhile; reading goes on until its end.
    std::string bytes(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        // A read into zero bytes of space returns 0, which would pass for the end of the file, so
        // a full buffer grows first. The spare byte avoids that for a file of stable size: 100
        // bytes fill 100 of 101, and the next read finds the end.
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t count = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw failed("cannot read");
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    ::close(fd);
    bytes.resize(filled);
    return bytes;
}

void syncDirectory(const std::filesystem::path& directory, FileIo& io) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // Some file systems cannot open a directory; the rename itself has happened.
    io.datasync(fd);
    ::close(fd);
}

std::string systemErrorText(int error) {
    return std::strerror(error);
}

} // namespace korvanta::storage
