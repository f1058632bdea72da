#include "app/huge_page_heap.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace korvanta {
namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kHugePages[] = "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=1";
// Set only for the restarted program: what GLIBC_TUNABLES was before, "-" when it was not set.
constexpr char kFormerTunables[] = "KORVANTA_FORMER_GLIBC_TUNABLES";
constexpr char kUnset[] = "-";

} // namespace

void restartWithHugePageHeap(char** argv) {
    if (const char* former = std::getenv(kFormerTunables)) {
        // The restarted program: the tunable has taken effect; the environment goes back to what it was.
        if (std::string(former) == kUnset)
            ::unsetenv(kTunables);
        else
            ::setenv(kTunables, former, 1);
        ::unsetenv(kFormerTunables);
        return;
    }
    const char* tunables = std::getenv(kTunables);
    const std::string current = tunables ? tunables : "";
    if (current.find("glibc.malloc.hugetlb") != std::string::npos)
        return; // whoever started the program chose already
    ::setenv(kFormerTunables, tunables ? tunables : kUnset, 1);
    ::setenv(kTunables, (current.empty() ? std::string() : current + ":").append(kHugePages).c_str(), 1);
    // By its own path rather than /proc/self/exe, which would name the process "exe".
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length > 0) {
        program[length] = '\0';
        ::execv(program, argv);
    }
    // Could not restart: go on as started.
    if (tunables)
        ::setenv(kTunables, tunables, 1);
    else
        ::unsetenv(kTunables);
    ::unsetenv(kFormerTunables);
}

} // namespace korvanta
