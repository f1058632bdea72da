#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvanta {

// A refusal of an operation. The message is the Arabic sentence shown to the user as it is.
class StateError : public std::runtime_error {
public:
    explicit StateError(const std::string& message) : std::runtime_error(message) {}
};

// The refusal as the error a completion or a callback carries.
inline std::exception_ptr refusal(std::string_view message) {
    return std::make_exception_ptr(StateError(std::string(message)));
}

// Refuses the operation under way.
[[noreturn]] inline void refuse(std::string_view message) {
    throw StateError(std::string(message));
}

} // namespace korvanta
