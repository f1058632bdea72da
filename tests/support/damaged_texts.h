#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvanta::test {

// Calls check with every text one slip away from text: each character left out, the text cut
// before each character, and each character replaced by every one of replacements (the characters
// that matter to the grammar being damaged).
template <typename Check>
void forEachDamagedText(const std::string& text, std::string_view replacements, Check&& check) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::string shorter = text;
        shorter.erase(at, 1);
        check(shorter);
        check(text.substr(0, at));
        for (const char replacement : replacements) {
            std::string changed = text;
            changed[at] = replacement;
            check(changed);
        }
    }
}

} // namespace korvanta::test
