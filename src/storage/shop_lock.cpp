/*
 * Takes the shop's exclusive flock without waiting and hands it out as an object whose destructor
 * gives it up by closing the descriptor; acquire() returns only with the lock held, since its
 * failures leave as exceptions.
 */
#include "storage/shop_lock.h"

#include "storage/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvanta::storage {

std::unique_ptr<ShopLock> ShopLock::acquire(const std::filesystem::path& database) {
    const std::filesystem::path lockFile = lockFileOf(database);
    // Close-on-exec: a program started from this one must not keep the shop locked after it ends.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw StorageError("cannot open the lock file " + lockFile.string() + ": " + systemErrorText(errno));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() below may overwrite errno.
        const int error = errno;
        // A signal cut the call short; the descriptor stays open for another try.
        if (error == EINTR)
            continue;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw ShopInUseError();
        throw StorageError("cannot lock " + lockFile.string() + ": " + systemErrorText(error));
    }
    return std::unique_ptr<ShopLock>(new ShopLock(fd));
}

ShopLock::~ShopLock() {
    ::close(m_fd);
}

} // namespace korvanta::storage
