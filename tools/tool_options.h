#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvanta::tool {

// "--name value" pairs of a command line. None when an argument is not a known option, an option
// is given twice or has no value, or a required option is missing.
using Options = std::map<std::string, std::string>;
std::optional<Options> parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& required,
                                    const std::vector<std::string>& optional = {});

} // namespace korvanta::tool
