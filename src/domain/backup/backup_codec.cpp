/*
 * Seals a text into an encrypted JSON envelope and opens it again. Encrypting decodes the key,
 * compresses, draws a nonce, encrypts, and writes nonce, tag and ciphertext as Base64; decrypting
 * checks the envelope's fields and then undoes those steps in reverse. Compression has to come
 * first, because ciphertext hardly shrinks. No state is kept between calls, and whatever fails
 * while opening is folded into a single StateError.
 */
#include "domain/backup/backup_codec.h"

#include "core/base64.h"
#include "core/format_error.h"
#include "core/json.h"
#include "core/json_reader.h"
#include "core/unicode_text.h"
#include "core/utf8.h"
#include "domain/backup/gzip.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace korvanta {
namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
constexpr int kGzipLevel = 6;
constexpr std::size_t kStep = 1 << 20; // OpenSSL takes int-sized lengths

// Any failure inside decrypt: the caller learns only that the backup does not open.
struct CannotOpen {};

// Key bytes wiped when they go out of scope.
class Secret {
public:
    explicit Secret(std::string bytes) : m_bytes(std::move(bytes)) {}
    // OPENSSL_cleanse is used because a plain memset on a buffer about to be freed may be
    // optimised away.
    ~Secret() { OPENSSL_cleanse(m_bytes.data(), m_bytes.size()); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    const unsigned char* data() const { return reinterpret_cast<const unsigned char*>(m_bytes.data()); }

private:
    std::string m_bytes;
};

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}
unsigned char* bytesOf(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

// Returns ciphertext exactly as long as plain, since GCM needs no padding, and hands the
// authentication tag back through tag.
std::string aesGcmEncrypt(std::string_view plain, const Secret& key, const std::string& nonce, std::string& tag) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    // The order is fixed: choose the cipher, set the nonce length, then supply key and nonce. The
    // update with a null output feeds in the associated data, which the tag covers but the
    // envelope does not carry, so both sides must use the same constant.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.data(), bytesOf(nonce)) != 1 ||
        EVP_EncryptUpdate(context.get(), nullptr, &length, bytesOf(BackupCodec::kAssociatedData),
                          static_cast<int>(BackupCodec::kAssociatedData.size())) != 1)
        throw std::runtime_error("AES-GCM: cannot start");
    std::string cipher(plain.size(), '\0');
    // GCM puts out as many bytes as it takes in, so done is the offset into both buffers. An input
    // of 2.5 MiB goes through in steps of 1, 1 and 0.5 MiB, and an empty one skips the loop.
    for (std::size_t done = 0; done < plain.size(); done += kStep) {
        const std::size_t step = std::min(kStep, plain.size() - done);
        if (EVP_EncryptUpdate(context.get(), bytesOf(cipher) + done, &length, bytesOf(plain.substr(done)),
                              static_cast<int>(step)) != 1)
            throw std::runtime_error("AES-GCM: cannot encrypt");
    }
    tag.assign(kTagBytes, '\0');
    // The tag can be read only after the final call, which itself writes no bytes in GCM; the
    // pointer to the end of the buffer is therefore never written through.
    if (EVP_EncryptFinal_ex(context.get(), bytesOf(cipher) + plain.size(), &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, bytesOf(tag)) != 1)
        throw std::runtime_error("AES-GCM: cannot finish");
    return cipher;
}

// Mirrors aesGcmEncrypt, but throws CannotOpen at each failure. The tag comes by value because the
// control call takes a pointer to mutable bytes.
std::string aesGcmDecrypt(std::string_view cipher, const Secret& key, std::string_view nonce, std::string tag) {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), bytesOf(nonce)) != 1 ||
        EVP_DecryptUpdate(context.get(), nullptr, &length, bytesOf(BackupCodec::kAssociatedData),
                          static_cast<int>(BackupCodec::kAssociatedData.size())) != 1)
        throw CannotOpen{};
    std::string plain(cipher.size(), '\0');
    for (std::size_t done = 0; done < cipher.size(); done += kStep) {
        const std::size_t step = std::min(kStep, cipher.size() - done);
        if (EVP_DecryptUpdate(context.get(), bytesOf(plain) + done, &length, bytesOf(cipher.substr(done)),
                              static_cast<int>(step)) != 1)
            throw CannotOpen{};
    }
    // The final call compares this tag with the one computed over associated data and ciphertext.
    // Until it succeeds the bytes in plain are unverified and must not leave this function.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, bytesOf(tag)) != 1 ||
        EVP_DecryptFinal_ex(context.get(), bytesOf(plain) + cipher.size(), &length) != 1)
        throw CannotOpen{};
    return plain;
}

// A requiredBytes of 0 accepts any length, as the ciphertext needs. Nonce and tag must be checked
// here, because the cipher calls read a fixed number of bytes from them and would run past the end
// of a shorter string.
std::string decodedField(const Json& envelope, const char* name, std::size_t requiredBytes = 0) {
    const auto it = envelope.find(name);
    if (it == envelope.end() || !it->is_string())
        throw CannotOpen{};
    std::string bytes;
    try {
        bytes = decodeBase64(it->get_ref<const std::string&>());
    } catch (const FormatError&) {
        throw CannotOpen{};
    }
    if (requiredBytes && bytes.size() != requiredBytes)
        throw CannotOpen{};
    return bytes;
}

} // namespace

std::string BackupCodec::newKey() {
    std::string bytes(kKeyBytes, '\0');
    // A failing random source throws, so no key is ever made from the zero-filled buffer.
    if (RAND_bytes(bytesOf(bytes), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the secure random source failed");
    std::string key = encodeBase64Url(bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return key;
}

std::string BackupCodec::keyBytes(std::string_view key) {
    std::string text = trimBlanks(key);
    // Puts back the padding that a key may lack: 43 characters leave 3 over and get one "=", while
    // a padded key of 44 stays as it is.
    if (const std::size_t rest = text.size() % 4; rest != 0)
        text.append(4 - rest, '=');
    std::string bytes = decodeBase64(text, Base64Alphabet::Either);
    OPENSSL_cleanse(text.data(), text.size());
    if (bytes.size() != kKeyBytes) {
        OPENSSL_cleanse(bytes.data(), bytes.size());
        throw FormatError(std::string(kBadRecoveryKey));
    }
    return bytes;
}

std::string BackupCodec::encrypt(std::string_view plain, std::string_view key) {
    // The local variable hides the function of the same name, hence the qualified call.
    const Secret keyBytes(BackupCodec::keyBytes(key));
    // decrypt refuses anything larger: such a backup could never be restored.
    if (plain.size() > kMaxPlainBytes)
        throw std::length_error("the snapshot is larger than a backup may hold");
    const std::string compressed = gzipCompress(plain, kGzipLevel);
    // GCM loses its protection when a nonce repeats under one key, so each call draws a new one.
    // Encrypting the same text twice therefore gives different envelopes.
    std::string nonce(kNonceBytes, '\0');
    if (RAND_bytes(bytesOf(nonce), static_cast<int>(nonce.size())) != 1)
        throw std::runtime_error("the secure random source failed");
    std::string tag;
    const std::string cipher = aesGcmEncrypt(compressed, keyBytes, nonce, tag);
    // Written by hand so that the members keep the documented order without building a JSON tree
    // around megabytes of Base64.
    std::string envelope = R"({"format":")" + std::string(kFormat) + R"(","version":1,"nonce":")" +
                           encodeBase64(nonce) + R"(","mac":")" + encodeBase64(tag) + R"(","data":")";
    // Base64 contains no character that JSON must escape, so it can be appended as it is.
    envelope += encodeBase64(cipher);
    envelope += "\"}";
    return envelope;
}

std::string BackupCodec::decrypt(std::string_view envelopeText, std::string_view key) {
    try {
        const Json envelope = parseJsonText(envelopeText);
        if (!envelope.is_object())
            throw CannotOpen{};
        const auto format = envelope.find("format");
        const auto version = envelope.find("version");
        // Each iterator is compared with end() before it is read. The integer test is needed as
        // well, because a version of 1.0 would compare equal to 1.
        if (format == envelope.end() || *format != kFormat || version == envelope.end() ||
            !version->is_number_integer() || *version != 1)
            throw CannotOpen{};
        const std::string cipher = decodedField(envelope, "data");
        const std::string nonce = decodedField(envelope, "nonce", kNonceBytes);
        const std::string tag = decodedField(envelope, "mac", kTagBytes);
        std::string compressed;
        {
            // The inner block ends the key's life before inflating starts, so its bytes are wiped
            // once decryption is over, also when it throws.
            const Secret keyBytes(BackupCodec::keyBytes(key));
            compressed = aesGcmDecrypt(cipher, keyBytes, nonce, tag);
        }
        std::string plain = gzipInflate(compressed, kMaxPlainBytes);
        if (!isValidUtf8(plain))
            throw CannotOpen{};
        return plain;
    } catch (const CannotOpen&) {
    } catch (const GzipError&) {
    } catch (const std::exception&) { // a key that is not one, memory, the cipher library
    }
    // Reached only from the empty handlers above, since success has already returned. CannotOpen
    // needs its own handler because it does not derive from std::exception.
    throw StateError(std::string(kCannotOpenBackup));
}

} // namespace korvanta
