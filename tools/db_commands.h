#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace korvanta::tool {

// Exit codes of the db commands, also stated in the usage text.
enum ExitCode : int {
    kHealthy = 0,
    kDamaged = 1,    // readable; opening it in the program would repair it
    kUnreadable = 2, // the program would refuse it, or it cannot be read at all
    kUsage = 64,
};

// Reads the file without writing: counts per store, damaged lines, whether opening would compact.
int checkDatabase(const std::string& path, std::ostream& out, std::ostream& err);
// One JSON line per record: {"store", "key", "value"}, stores in creation order, keys ascending.
int dumpDatabase(const std::string& path, const std::optional<std::string>& store, std::ostream& out,
                 std::ostream& err);
// Opens the file as the program would and rewrites it compactly. Refuses, with the one sentence
// storage::kShopInUse, a file that a running program or another command has open.
int compactDatabase(const std::string& path, std::ostream& out, std::ostream& err);

} // namespace korvanta::tool
