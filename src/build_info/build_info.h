#pragma once

#include <string>

namespace korvanta {

// Which program this is: the version of the project and the build number (the commit count of the
// checkout it was built from, or 0 when it was built outside one).
struct BuildInfo {
    std::string version;
    int buildNumber = 0;
};

BuildInfo buildInfo();

// "0.1.0 (412)", as the about page and --version show it.
std::string versionText(const BuildInfo& info);

} // namespace korvanta
