// The quick JSON reader against nlohmann's parser: for any text, the quick reader either declines
// or gives exactly what nlohmann gives (same members, same order, same number types).
#include "core/json.h"
#include "core/json_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanta;
    const std::string_view text = fuzz::asText(data, size);
    Json quick;
    if (!readJsonQuickly(text, quick))
        return 0;
    const Json reference = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (reference.is_discarded())
        fuzz::found(); // read text that is not JSON
    // dump() tells 5 from 5.0 and keeps member order, which == alone would not.
    if (quick != reference || quick.dump() != reference.dump())
        fuzz::found();
    return 0;
}
