/*
 * Fills a BuildInfo from the build's two KORVANTA_ constants and formats it for display.
 */
#include "build_info/build_info.h"

#include "build_number.h"

namespace korvanta {

BuildInfo buildInfo() {
    return {KORVANTA_VERSION, KORVANTA_BUILD_NUMBER};
}

std::string versionText(const BuildInfo& info) {
    return info.version + " (" + std::to_string(info.buildNumber) + ")";
}

} // namespace korvanta
