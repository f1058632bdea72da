#pragma once

#include "support/temp_dir.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace korvanta::test {

// The record lines of a shop file: headers and commit markers have no key.
inline std::size_t recordLinesOf(const std::filesystem::path& path) {
    std::size_t lines = 0;
    const std::string text = readFile(path);
    for (std::size_t at = text.find("{\"key\":"); at != std::string::npos; at = text.find("\n{\"key\":", at + 1))
        ++lines;
    return lines;
}

} // namespace korvanta::test
