/*
 * Makes a uniquely named scratch directory with mkdtemp, which overwrites the six X characters of
 * the pattern in place, and deletes the whole tree on destruction.
 */
#include "core/temporary_directory.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace korvanta {

TemporaryDirectory::TemporaryDirectory(std::string_view prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a temporary directory " + pattern);
    m_path = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    // With an error_code a failed removal is dropped instead of throwing filesystem_error out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace korvanta
