#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvanta {

inline constexpr std::string_view kCannotOpenBackup = "تعذر فتح النسخة: راجع رمز الاستعادة وسلامة الملف";
inline constexpr std::string_view kBadRecoveryKey = "رمز الاستعادة غير صالح";

// Turns a snapshot document into the encrypted backup envelope and back: gzip, then AES-256-GCM
// under the shop's recovery key, in a compact JSON envelope that any program holding the key can
// open (docs/formats.md). Stateless and thread-safe; callers run it off the window's thread.
// Decryption never inflates more than the declared, bounded size, and every way a backup can fail
// to open ends in the one kCannotOpenBackup refusal, so a wrong key and a damaged file look alike.
class BackupCodec {
public:
    static constexpr std::string_view kFormat = "korvanta-encrypted";
    // Fixed for every installation that must open the same backups: changing it orphans them all.
    static constexpr std::string_view kAssociatedData = "korvanta-backup-1";
    static constexpr std::uint32_t kMaxPlainBytes = 268'435'456; // 256 MiB

    // A new recovery key: 32 secure random bytes, unpadded Base64url, 43 characters.
    static std::string newKey();

    // The 32 key bytes of a recovery key as an owner may paste it: blanks around it, "=" padding
    // or not, either Base64 alphabet. Throws FormatError: the decoder's for text that is not
    // Base64, kBadRecoveryKey for any length other than 32 bytes.
    static std::string keyBytes(std::string_view key);

    // The envelope text of a plain text. Throws the keyBytes refusal before encrypting anything,
    // and std::length_error for a text over kMaxPlainBytes, which could never be opened again.
    static std::string encrypt(std::string_view plain, std::string_view key);

    // The plain text of an envelope. Throws StateError(kCannotOpenBackup) on any failure.
    static std::string decrypt(std::string_view envelope, std::string_view key);
};

} // namespace korvanta
