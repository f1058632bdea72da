#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvanta {

// A new, empty directory of this user's under the system's temporary directory, named after the
// prefix with six random characters, removed with everything in it when the object goes. Tests,
// the support tool and the benchmarks keep their scratch files in one.
class TemporaryDirectory {
public:
    // Throws std::system_error when the directory cannot be made.
    explicit TemporaryDirectory(std::string_view prefix = "korvanta-");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace korvanta
