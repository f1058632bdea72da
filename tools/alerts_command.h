#pragma once

#include "core/clock.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace korvanta::tool {

// Prints the session notifications the program would schedule at `clock`'s now for the shop in
// dataDir, one line each, earliest first: id, local time, title, body and category, separated by
// tabs. Support uses it to answer why an alarm did or did not ring. The shop is only read.
int printAlertSchedule(const std::filesystem::path& dataDir, const Clock& clock, std::ostream& out, std::ostream& err);

// "alerts schedule --data-dir DIR".
int alertsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace korvanta::tool
