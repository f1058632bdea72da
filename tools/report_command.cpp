/*
 * Exports one day of a shop as CSV. reportCommand checks the options and passes them to
 * writeReportCsv, which loads the shop from a private copy, builds the text and moves it into
 * place. Exceptions become a message and kUnreadable there. A damaged database still gives a
 * report, but the exit code is kDamaged.
 */
#include "report_command.h"

#include "db_commands.h"
#include "read_only_shop.h"
#include "tool_options.h"

#include "core/clock.h"
#include "domain/reports/csv_export.h"
#include "domain/shop_store.h"

#include <fstream>
#include <ostream>
#include <stdexcept>

namespace korvanta::tool {
namespace {

// "day.csv" is first written as "day.csv.tmp" in the same directory, so the rename need not cross
// file systems.
void writeAtomically(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings a late write error, such as a full disk, into the stream's state before
        // it is tested. The block then closes the file ahead of the rename.
        stream.flush();
        if (!stream)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace

int writeReportCsv(const std::filesystem::path& dataDir, LocalDate day, const std::filesystem::path& outFile,
                   std::ostream& out, std::ostream& err) {
    try {
        ReadOnlyShop shop(dataDir, SystemClock::instance());
        writeAtomically(outFile, dayReportCsv(shop.store(), day));
        out << "wrote " << outFile.string() << "\n";
        // Asked after the write, so the file exists even when kDamaged is returned.
        if (shop.damaged()) {
            err << "the database has damaged lines; the program would drop them, and so did this report\n";
            return kDamaged;
        }
        return kHealthy;
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return kUnreadable;
    }
}

int reportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<Options> options = parseOptions(args, {"data-dir", "day", "out"});
    const std::optional<LocalDate> day = options ? parseLocalDate(options->at("day")) : std::nullopt;
    if (!day) {
        err << "usage: korvanta-tool report csv --data-dir DIR --day YYYY-MM-DD --out FILE\n";
        return kUsage;
    }
    return writeReportCsv(options->at("data-dir"), *day, options->at("out"), out, err);
}

} // namespace korvanta::tool
