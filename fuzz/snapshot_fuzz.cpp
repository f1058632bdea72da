// The snapshot document readers a restore goes through, on arbitrary text: they refuse with a
// sentence for the owner or give records, never crash; the quick reading agrees with the general one.
#include "core/state_error.h"
#include "domain/accounts/snapshot.h"
#include "domain/backup/backup_document.h"
#include "fuzz_input.h"

#include <chrono>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanta;
    const std::string_view text = fuzz::asText(data, size);
    const TimePoint now{std::chrono::microseconds(1772733600000000)};
    // The quick reading either declines or gives exactly what the general one gives.
    if (const auto quick = readSnapshotDocumentQuickly(text)) {
        const auto general = readSnapshotDocumentGenerally(text);
        if (!general || quick->header.dump() != general->header.dump() || !quick->items != !general->items)
            fuzz::found();
        if (quick->items) {
            std::string quickItems, generalItems;
            quick->items->forEach([&](const std::string& id, const RecordPtr& r) { quickItems += id + r->dump(); });
            general->items->forEach([&](const std::string& id, const RecordPtr& r) { generalItems += id + r->dump(); });
            if (quickItems != generalItems)
                fuzz::found();
        }
    }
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
