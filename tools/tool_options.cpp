/*
 * Reads the arguments two at a time into a name-to-value map, then checks that map for the
 * required names.
 */
#include "tool_options.h"

#include <algorithm>

namespace korvanta::tool {

std::optional<Options> parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& required,
                                    const std::vector<std::string>& optional) {
    const auto known = [&](const std::string& name) {
        return std::find(required.begin(), required.end(), name) != required.end() ||
               std::find(optional.begin(), optional.end(), name) != optional.end();
    };
    Options options;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        // Searching from position 0 makes rfind a prefix test. With three arguments, i = 2 has no
        // partner and fails here, before args[i + 1] is read.
        if (args[i].rfind("--", 0) != 0 || i + 1 >= args.size())
            return std::nullopt;
        const std::string name = args[i].substr(2);
        // emplace keeps the first value and reports false on a repeat. Values are not inspected,
        // so "--a" "--b" stores "--b" under a known a.
        if (!known(name) || !options.emplace(name, args[i + 1]).second)
            return std::nullopt;
    }
    for (const std::string& name : required)
        if (!options.count(name))
            return std::nullopt;
    return options;
}

} // namespace korvanta::tool
