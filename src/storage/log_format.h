#pragma once

#include <filesystem>
#include <string_view>

namespace korvanta::storage {

// Names fixed by the file format. Changing any of them makes existing files unreadable.
inline constexpr std::string_view kVersionMember = "version";
inline constexpr std::string_view kFormatMember = "korvantaLog"; // storage-format version
inline constexpr std::string_view kCodecMember = "codec";
inline constexpr std::string_view kCommitMember = "commit"; // on the header line that closes a commit
inline constexpr int kDatabaseVersion = 1;
inline constexpr int kFormatVersion = 1;

// Compaction runs when more than this many lines are dead and they are more than a fifth of all.
inline constexpr std::size_t kObsoleteLineFloor = 5;
inline constexpr double kObsoleteLineRatio = 0.2;
inline constexpr std::size_t kCompactionFlushChars = 5'000'000;

inline bool needsCompaction(std::size_t lines, std::size_t obsoleteLines) {
    return obsoleteLines > kObsoleteLineFloor && lines > 0 &&
           static_cast<double>(obsoleteLines) / static_cast<double>(lines) > kObsoleteLineRatio;
}

// The temporary twin used while compacting: "~" before the file name, in the same directory.
inline std::filesystem::path temporaryTwinOf(const std::filesystem::path& database) {
    return database.parent_path() / ("~" + database.filename().string());
}

// Where the bytes of a damaged file are kept before opening repairs it: "korvanta.db.damaged-<time>".
inline constexpr std::string_view kDamagedCopyInfix = ".damaged-";

} // namespace korvanta::storage
