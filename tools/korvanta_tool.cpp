// Support commands for a shop's data. Inspecting commands never write; "db compact" changes the
// one file it is given, "report csv" writes only its output file, and "demo" builds a new shop.
#include "alerts_command.h"
#include "backup_command.h"
#include "db_commands.h"
#include "demo_command.h"
#include "printing_commands.h"
#include "report_command.h"

#include "build_info/build_info.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Goes to standard output when help is asked for and to standard error after a wrong call. It has
// to be kept in step by hand with the commands that main accepts.
constexpr char kUsage[] = R"(usage:
  korvanta-tool db check FILE               counts per store, damaged lines, whether opening would compact
  korvanta-tool db dump FILE [--store NAME] one JSON line per record: store, key, value
  korvanta-tool db compact FILE             rewrite the file compactly
  korvanta-tool backup decrypt|encrypt|verify FILE --key KEY
                                            open, make or check an encrypted backup ("-" reads KEY from stdin)
  korvanta-tool report csv --data-dir DIR --day YYYY-MM-DD --out FILE
                                            the day's CSV export, as the reports page saves it
  korvanta-tool alerts schedule --data-dir DIR
                                            the notifications the program would schedule now, earliest first
  korvanta-tool demo --data-dir DIR --owner USER --password PW [--days N] [--seed S]
                                            build a lived-in demo shop in an empty directory
  korvanta-tool printer test HOST[:PORT] [--paper 58|80] [--shop NAME]
                                            print the test page on a network printer (port 9100)
  korvanta-tool receipt render FILE --png OUT
                                            draw a captured ESC/POS stream as the printed paper
  korvanta-tool --help | --version          this text, or the version and build number

exit codes: 0 healthy, 1 damaged but readable, 2 unreadable or refused, 64 usage
)";

// Two constants share the name kUsage: the plain one is the text above, the qualified one is the
// exit status to return.
int usage() {
    std::cerr << kUsage;
    return korvanta::tool::kUsage;
}

} // namespace

int main(int argc, char* argv[]) {
    // Drops the program name, so args[0] is the command word. Each command's return value becomes
    // the exit code of the process.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "korvanta-tool " << korvanta::versionText(korvanta::buildInfo()) << '\n';
        return 0;
    }
    // Commands of one word get everything after it, even an empty list, and check it themselves.
    // Only this one also receives standard input, from which the key can be read.
    if (!args.empty() && args[0] == "backup")
        return korvanta::tool::backupCommand({args.begin() + 1, args.end()}, std::cin, std::cout, std::cerr);
    if (!args.empty() && args[0] == "alerts")
        return korvanta::tool::alertsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args[0] == "demo")
        return korvanta::tool::demoCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    // Commands of two words match only when both are right. Something like "printer foo" falls
    // through to the "db" test below and ends in the usage text.
    if (args.size() >= 2 && args[0] == "printer" && args[1] == "test")
        return korvanta::tool::printerTestCommand({args.begin() + 2, args.end()}, std::cout, std::cerr);
    if (args.size() >= 2 && args[0] == "receipt" && args[1] == "render")
        return korvanta::tool::receiptRenderCommand({args.begin() + 2, args.end()}, std::cout, std::cerr);
    if (args.size() >= 2 && args[0] == "report" && args[1] == "csv")
        return korvanta::tool::reportCommand({args.begin() + 2, args.end()}, std::cout, std::cerr);
    // Also guards the two reads that follow: beyond this point args[1] and args[2] exist.
    if (args.size() < 3 || args[0] != "db")
        return usage();
    const std::string& command = args[1];
    const std::string& file = args[2];

    if (command == "check" && args.size() == 3)
        return korvanta::tool::checkDatabase(file, std::cout, std::cerr);
    if (command == "compact" && args.size() == 3)
        return korvanta::tool::compactDatabase(file, std::cout, std::cerr);
    if (command == "dump") {
        // Stays empty for a dump of the whole file. Only three arguments, or five with "--store"
        // fourth, are accepted; "db dump FILE --store" without a name has four and gets the usage
        // text.
        std::optional<std::string> store;
        if (args.size() == 5 && args[3] == "--store")
            store = args[4];
        else if (args.size() != 3)
            return usage();
        return korvanta::tool::dumpDatabase(file, store, std::cout, std::cerr);
    }
    // Reached by an unknown "db" command, and by check or compact with extra arguments.
    return usage();
}
