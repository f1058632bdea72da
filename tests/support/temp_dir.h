#pragma once

#include "core/temporary_directory.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvanta::test {

// A fresh directory removed with everything in it when the test ends.
class TempDir : public TemporaryDirectory {
public:
    TempDir() : TemporaryDirectory("korvanta-test-") {}
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace korvanta::test
