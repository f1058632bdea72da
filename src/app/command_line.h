#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace korvanta {

// The questions the program answers on the command line before it opens a window (so they work
// without a display): --help (or -h) and --version. Returns the exit status when the arguments ask
// one of them, and nothing when the program is to start. arguments excludes the program's name.
std::optional<int> answerCommandLine(const std::vector<std::string>& arguments, std::ostream& out);

} // namespace korvanta
