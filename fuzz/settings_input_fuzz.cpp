// What is typed into the settings and price fields: the parsers refuse with a sentence or give a
// value that survives being shown for editing and read again.
#include "core/state_error.h"
#include "domain/front_desk/price_input.h"
#include "domain/reports/settings_input.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanta;
    const auto [first, second] = fuzz::splitAtNul(fuzz::asText(data, size));

    if (const std::optional<std::int64_t> hundredths = typedHundredths(first)) {
        if (*hundredths < 0)
            fuzz::found();
        // An amount shown for editing reads back as itself (up to amounts a double holds exactly).
        if (*hundredths > 0 && *hundredths < 1'000'000'000'000 &&
            typedHundredths(editableAmount(*hundredths)) != hundredths)
            fuzz::found();
    }
    if (const std::optional<double> value = readDecimal(first))
        roundedTimes(*value, 100);

    try {
        const std::vector<std::string> types = parseDeviceTypes(first);
        if (types.empty() || parseDeviceTypes(deviceTypesText(types)) != types)
            fuzz::found();
        const Json prices = parseTypePrices(second, types);
        if (parseTypePrices(typePricesText(prices), types) != prices)
            fuzz::found();
    } catch (const StateError&) {
    }
    try {
        shopSettingsPatch(first, second, "minute", 1, 5, true);
    } catch (const StateError&) {
    }
    return 0;
}
