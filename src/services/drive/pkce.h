#pragma once

#include <string>

namespace korvanta {

// Text of n characters, each drawn uniformly by the system's secure random source from the 66
// unreserved characters of an address; used for the PKCE code verifier and the state value.
std::string unreservedRandomText(int length);

// The S256 code challenge of a verifier: SHA-256 of its UTF-8 bytes, Base64url without padding.
std::string codeChallenge(const std::string& verifier);

} // namespace korvanta
