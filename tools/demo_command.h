#pragma once

#include "core/clock.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace korvanta::tool {

inline constexpr char kDirectoryNotEmpty[] =
    "هذا المجلد ليس فارغًا: المحل التجريبي يُبنى في مجلد فارغ فقط، ولم يتغير فيه شيء.";

struct DemoOptions {
    std::filesystem::path dataDir;
    std::string owner;
    std::string password;
    int days = 14;
    std::uint64_t seed = 1;
    TimePoint now; // the present of the demo shop
};

// Builds a lived-in demo shop in dataDir through the store's own operations, on a clock of its own:
// the owner account, settings, devices, menu, customers and staff, `days` days of finished play before
// `now` and the shop as it stands at `now`. One seed and one `now` always build the same shop, up to
// the random part of record ids. Refuses, before opening anything, a directory that is not empty.
int buildDemo(const DemoOptions& options, std::ostream& out, std::ostream& err);

// "demo --data-dir DIR --owner USER --password PW [--days N] [--seed S]", now being the system time
// to the minute.
int demoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace korvanta::tool
