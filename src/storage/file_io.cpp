#include "storage/file_io.h"

#include "storage/storage_error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw StorageError("cannot read " + path.string() + ": " + systemErrorText(error));
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return bytes;
}

void syncDirectory(const std::filesystem::path& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // Some file systems cannot open a directory; the rename itself has happened.
    ::fsync(fd);
    ::close(fd);
}

std::string systemErrorText(int error) { return std::strerror(error); }

} // namespace korvanta::storage
