#include "report_command.h"

#include "db_commands.h"
#include "tool_options.h"

#include "core/clock.h"
#include "domain/csv_export.h"
#include "domain/shop_store.h"
#include "storage/database.h"
#include "storage/log_format.h"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <stdexcept>

namespace korvanta::tool {
namespace {

// A private directory removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvanta-tool-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary directory");
        m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

void writeAtomically(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
    const std::filesystem::path databaseFile = dataDir / "korvanta.db";
    std::error_code missing;
    if (!std::filesystem::exists(databaseFile, missing) &&
        !std::filesystem::exists(storage::temporaryTwinOf(databaseFile), missing)) {
        err << "no database file at " << databaseFile.string() << "\n";
        return kUnreadable;
    }
    try {
        const storage::FileInspection inspection = storage::inspectDatabaseFile(databaseFile);
        if (inspection.wouldRefuse) {
            err << "the first line of " << databaseFile.string() << " is not a readable header\n";
            return kUnreadable;
        }
        // The records go into a private database so the store can read them as the program does.
        ScratchDir scratch;
        const auto copy = storage::Database::open(scratch.path() / "korvanta.db");
        copy->transaction([&](storage::Transaction& transaction) {
            if (const storage::StoreRecords* entities = inspection.image.stores.find(ShopStore::kEntities))
                for (const auto& [key, record] : *entities)
                    transaction.put(ShopStore::kEntities, key, record);
        });
        ShopStore store(*copy, SystemClock::instance());
        store.load();
        writeAtomically(outFile, dayReportCsv(store, day));
        out << "wrote " << outFile.string() << "\n";
        if (inspection.image.stats.damaged()) {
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
