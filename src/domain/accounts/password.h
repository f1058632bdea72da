#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

// PBKDF2-HMAC-SHA256 over the UTF-8 password and salt, 210,000 iterations, 32 bytes, written in
// standard Base64 with padding (44 characters). Takes a noticeable fraction of a second by design:
// call it through a PasswordHasher, never on the thread that draws the window.
std::string hashPassword(std::string_view password, std::string_view salt);

inline constexpr int kPasswordIterations = 210000;

// The same derivation with another iteration count, for tests where the cost is not the point.
std::string derivePasswordHash(std::string_view password, std::string_view salt, int iterations);

// The forms of what was typed at the login that a stored account is matched against: user names
// without blanks around them and in lower case; passwords as typed, without blanks around them,
// and with Arabic-Indic and Persian digits read as ASCII ones. _passwordCandidates gives the
// password forms in that order, without repeats.
std::string _normalizeUsername(std::string_view text);
std::string _normalizePin(std::string_view text);
std::vector<std::string> _passwordCandidates(std::string_view password);

// Compares two hashes in time that does not depend on where they differ.
bool sameHash(std::string_view a, std::string_view b);

} // namespace korvanta
