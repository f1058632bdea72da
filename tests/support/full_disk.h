#pragma once

#include "storage/file_io.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace korvanta::test {

// Fails every write from the moment it is armed, as a disk that filled up does. Armed from the
// test's thread while a worker may be writing, hence atomic.
class FullDisk final : public storage::FileIo {
public:
    std::atomic<bool> full = false;
    ssize_t write(int fd, const char* data, std::size_t size) override {
        if (full) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    }
    int datasync(int fd) override { return ::fdatasync(fd); }
};

} // namespace korvanta::test
