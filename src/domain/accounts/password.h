#pragma once

#include <string>
#include <string_view>

namespace korvanta {

// PBKDF2-HMAC-SHA256 over the UTF-8 password and salt, 210,000 iterations, 32 bytes, written in
// standard Base64 with padding (44 characters). Takes a noticeable fraction of a second by design:
// call it through a PasswordHasher, never on the thread that draws the window.
std::string hashPassword(std::string_view password, std::string_view salt);

inline constexpr int kPasswordIterations = 210000;

// The same derivation with another iteration count, for tests where the cost is not the point.
std::string derivePasswordHash(std::string_view password, std::string_view salt, int iterations);

// Compares two hashes in time that does not depend on where they differ.
bool sameHash(std::string_view a, std::string_view b);

} // namespace korvanta
