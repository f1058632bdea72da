#include "domain/accounts/password.h"

#include "core/base64.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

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
    OPENSSL_cleanse(key, sizeof key);
    return encoded;
}

bool sameHash(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace korvanta
