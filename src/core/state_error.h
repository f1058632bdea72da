#pragma once

#include <stdexcept>
#include <string>

namespace korvanta {

// A refusal of an operation. The message is the Arabic sentence shown to the user as it is.
class StateError : public std::runtime_error {
public:
    explicit StateError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace korvanta
