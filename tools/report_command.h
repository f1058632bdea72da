#pragma once

#include "core/local_day.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace korvanta::tool {

// Writes the day's CSV export of the shop in dataDir exactly as the reports page makes it. The
// shop's database is only read, never opened for writing, so the command is safe while the
// program runs. The file is written under a temporary name and renamed into place.
int writeReportCsv(const std::filesystem::path& dataDir, LocalDate day, const std::filesystem::path& outFile,
                   std::ostream& out, std::ostream& err);

// "report csv" with its options: --data-dir DIR --day YYYY-MM-DD --out FILE.
int reportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace korvanta::tool
