#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace korvanta::fuzz {

// The bytes libFuzzer hands over, as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Two inputs from one: the text before the first NUL byte and the text after it (empty when
// there is none), so that a target can feed two fields from one run.
inline std::pair<std::string_view, std::string_view> splitAtNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, nul), text.substr(nul + 1)};
}

// A finding: the run stops here and libFuzzer keeps the input that got here.
[[noreturn]] inline void found() {
    __builtin_trap();
}

} // namespace korvanta::fuzz
