#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace korvanta::tool {

// "backup decrypt|encrypt|verify FILE --key KEY": opens, makes or checks an encrypted backup on
// any computer, without touching a shop's data. KEY "-" reads the key from the first line of the
// standard input, which keeps it out of the process list and the shell's history. Nothing is
// written but the standard output. Exit codes: 0 done (verify: a restore would accept it),
// 1 the backup opens but a restore would refuse it, 2 it cannot be read or opened, 64 usage.
int backupCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace korvanta::tool
