#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace korvanta::storage {

// The two system calls whose failure the storage engine must survive. Tests substitute an
// implementation that fails part-way to prove that a failed commit leaves no trace.
class FileIo {
public:
    virtual ~FileIo() = default;
    virtual ssize_t write(int fd, const char* data, std::size_t size) = 0;
    virtual int datasync(int fd) = 0;

    static std::shared_ptr<FileIo> posix();
};

// Writes all of data or returns false with errno set.
bool writeAll(FileIo& io, int fd, std::string_view data);

std::string readWholeFile(const std::filesystem::path& path);

// Makes a rename or a file creation inside the directory durable, syncing it through io.
void syncDirectory(const std::filesystem::path& directory, FileIo& io);

std::string systemErrorText(int error);

} // namespace korvanta::storage
