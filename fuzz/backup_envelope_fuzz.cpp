// The encrypted backup envelope and the gzip decoder behind it, on arbitrary bytes: every failure
// is the one refusal (or a GzipError), never a crash, and inflating stays within its bound.
#include "core/state_error.h"
#include "domain/backup/backup_codec.h"
#include "domain/backup/gzip.h"
#include "fuzz_input.h"

namespace {

constexpr char kKey[] = "q7Y2bF0xWm3Lk9Tz4Rv8Hn1Pc6Ds5Ue0Ag2Ji7Ko3Mw"; // the key of tests/data/backup/shop.krbackup
constexpr std::uint32_t kInflateBound = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanta;
    const std::string_view bytes = fuzz::asText(data, size);
    try {
        BackupCodec::decrypt(bytes, kKey);
    } catch (const StateError& refused) {
        if (std::string_view(refused.what()) != kCannotOpenBackup)
            fuzz::found();
    }
    try {
        if (gzipInflate(bytes, kInflateBound).size() > kInflateBound)
            fuzz::found();
    } catch (const GzipError&) {
    }
    return 0;
}
