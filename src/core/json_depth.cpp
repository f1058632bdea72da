/*
 * Measures how deeply JSON nests without recursing, so the depth of the input does not use up the
 * call stack. One function scans raw text before parsing; the other walks a parsed value with its
 * own list of pending containers.
 */
#include "core/json_depth.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace korvanta {

bool nestsWithin(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character, a quote included, is text
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The limit itself is allowed: with maxDepth 2, "[[1]]" passes and "[[[" fails at the
            // third bracket.
            if (++depth > maxDepth)
                return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::size_t nestingDepth(const Json& value, ContainerLevels levelsOf) {
    std::size_t deepest = 0;
    // Each entry is a container and the depth it reaches, counting its own levels.
    std::vector<std::pair<const Json*, std::size_t>> pending;
    const auto visit = [&](const Json& node, std::size_t above) {
        // Scalars are not queued, so a bare scalar leaves the result 0. For {"a":[1]} the object
        // is queued at 1 and the array at 2.
        if (node.is_structured())
            pending.emplace_back(&node, above + (levelsOf ? levelsOf(node) : 1));
    };
    visit(value, 0);
    while (!pending.empty()) {
        // Copied out before pop_back, since visit adds to the vector while node and depth are
        // still in use.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const Json& child : *node)
            visit(child, depth);
    }
    return deepest;
}

} // namespace korvanta
