#pragma once

#include <stdexcept>
#include <string>

namespace korvanta::storage {

// Any failure to open, read or write the database file. The message is for support staff and
// for the start-up fatal screen; it never carries record contents.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace korvanta::storage
