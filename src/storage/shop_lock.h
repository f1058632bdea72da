#pragma once

#include "storage/storage_error.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace korvanta::storage {

inline constexpr std::string_view kShopInUse = "هذا المحل مفتوح في برنامج آخر؛ أغلقه ثم أعد المحاولة.";

// Another process holds the shop; the message is kShopInUse, the sentence shown to the user.
class ShopInUseError : public StorageError {
public:
    ShopInUseError() : StorageError(std::string(kShopInUse)) {}
};

// The lock file beside a database file: "korvanta.db.lock". It is never deleted, so every writer
// locks the same file even while a compaction renames a new database file into place.
inline std::filesystem::path lockFileOf(const std::filesystem::path& database) {
    return database.string() + ".lock";
}

// One writer per shop: an exclusive flock on the database's lock file, held for the life of the
// object. The operating system releases it when the process ends in any way, so a lock is never
// left behind by a crash. A second hold on the same shop, from this process or another, is refused.
class ShopLock {
public:
    // Throws ShopInUseError when another hold exists, StorageError when the lock file cannot be opened.
    static std::unique_ptr<ShopLock> acquire(const std::filesystem::path& database);
    ~ShopLock();

    ShopLock(const ShopLock&) = delete;
    ShopLock& operator=(const ShopLock&) = delete;

private:
    explicit ShopLock(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace korvanta::storage
