// The snapshot document readers a restore goes through, on arbitrary text: they refuse with a
// sentence for the owner or give records, never crash.
#include "core/state_error.h"
#include "domain/accounts/snapshot.h"
#include "domain/backup/backup_document.h"
#include "fuzz_input.h"

#include <chrono>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanta;
    const std::string_view text = fuzz::asText(data, size);
    const TimePoint now{std::chrono::microseconds(1772733600000000)};
    readSnapshotDocument(text);
    decodeSnapshotItems(text);
    try {
        isPlainSnapshot(text);
    } catch (const StateError&) {
    }
    try {
        readRestoreSet(text, now);
    } catch (const StateError&) {
    }
    return 0;
}
