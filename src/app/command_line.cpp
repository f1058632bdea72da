/*
 * Walks the arguments from left to right and answers the first help or version request with status
 * 0. Words it does not know are passed over without an error, because the toolkit reads the same
 * list later.
 */
#include "app/command_line.h"

#include "build_info/build_info.h"

namespace korvanta {
namespace {

constexpr char kHelp[] = R"(usage: korvanta [--data-dir DIR]

Runs the counter of a video-game lounge: play sessions, the bill, bookings and receipts,
in one window, on the shop's data in one local file.

options:
  --data-dir DIR  keep the shop's data in DIR (default: $KORVANTA_DATA_DIR when set,
                  else ~/.local/share/korvanta)
  -h, --help      show this help and exit
  --version       show the version and build number and exit

The toolkit's options (-platform NAME, -style NAME, ...) are accepted too. One program runs
per data directory: starting it again on the same one brings its window to the front.
The support commands are in korvanta-tool.
)";

} // namespace

std::optional<int> answerCommandLine(const std::vector<std::string>& arguments, std::ostream& out) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // In "--data-dir --help" the second word counts as the directory, so no help is printed
        // and the program starts. A final --data-dir without a value just ends the loop.
        if (argument == "--data-dir") {
            ++i; // its value is a directory, whatever it is called
        } else if (argument == "--help" || argument == "-h") {
            out << kHelp;
            return 0;
        } else if (argument == "--version") {
            out << "korvanta " << versionText(buildInfo()) << '\n';
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace korvanta
