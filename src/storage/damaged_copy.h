#pragma once

#include "storage/file_io.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace korvanta::storage {

// Keeps the bytes of a damaged database file beside it, as "korvanta.db.damaged-<UTC time>", before
// opening repairs the file: whatever a repair leaves out can still be looked at and recovered by
// hand. The copy is synced before this returns; a name already taken gets a number after it.
// Throws StorageError when the copy cannot be written, and then nothing may be repaired.
std::filesystem::path keepDamagedCopy(const std::filesystem::path& database, std::string_view bytes, FileIo& io);

// The copies kept beside the database file, oldest first.
std::vector<std::filesystem::path> damagedCopiesOf(const std::filesystem::path& database);

} // namespace korvanta::storage
