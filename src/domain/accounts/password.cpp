/*
 * Derives and compares password hashes and normalizes what is typed at login. hashPassword fixes
 * the iteration count, and everything else about the derivation lives in derivePasswordHash. The
 * normalizing functions build on trimBlanks, and _passwordCandidates combines them into the list
 * of forms to hash.
 */
#include "domain/accounts/password.h"

#include "core/base64.h"
#include "core/unicode_text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace korvanta {

std::string hashPassword(std::string_view password, std::string_view salt) {
    return derivePasswordHash(password, salt, kPasswordIterations);
}

std::string derivePasswordHash(std::string_view password, std::string_view salt, int iterations) {
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), sizeof key, key) != 1)
        throw std::runtime_error("password derivation failed");
    const std::string encoded = encodeBase64(std::string_view(reinterpret_cast<const char*>(key), sizeof key));
    // OPENSSL_cleanse is used because a plain memset on a buffer about to go out of scope may be
    // optimized away.
    OPENSSL_cleanse(key, sizeof key);
    return encoded;
}

// The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
// sides.
bool sameHash(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string _normalizeUsername(std::string_view text) {
    return toLowerCase(trimBlanks(text));
}

std::string _normalizePin(std::string_view text) {
    // Arabic-Indic digits are U+0660..U+0669 (D9 A0..D9 A9), the Persian ones U+06F0..U+06F9
    // (DB B0..DB B9); a continuation byte is never a lead byte, so a byte scan is safe.
    const std::string trimmed = trimBlanks(text);
    std::string out;
    out.reserve(trimmed.size());
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        const auto lead = static_cast<unsigned char>(trimmed[i]);
        // The last byte has no successor and gets 0, which matches neither digit range, so it is
        // copied unchanged.
        const auto next = i + 1 < trimmed.size() ? static_cast<unsigned char>(trimmed[i + 1]) : 0;
        if (lead == 0xD9 && next >= 0xA0 && next <= 0xA9) {
            // D9 A5 becomes '0' + 5, that is '5'; the extra increment skips the second byte of the
            // pair.
            out += static_cast<char>('0' + (next - 0xA0));
            ++i;
        } else if (lead == 0xDB && next >= 0xB0 && next <= 0xB9) {
            out += static_cast<char>('0' + (next - 0xB0));
            ++i;
        } else {
            out += trimmed[i];
        }
    }
    return out;
}

std::vector<std::string> _passwordCandidates(std::string_view password) {
    std::vector<std::string> candidates;
    // Each distinct form costs a full derivation per account checked, so repeats are dropped:
    // "1234" gives one candidate, while Arabic-Indic digits with a blank in front give three.
    for (std::string candidate : {std::string(password), trimBlanks(password), _normalizePin(password)})
        if (std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(std::move(candidate));
    return candidates;
}

} // namespace korvanta
