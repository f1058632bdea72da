/*
 * Inspects, dumps and compacts the shop's database file from the command line. All three commands
 * first make sure that a file or its temporary twin exists, then turn exceptions into messages and
 * exit codes. checkDatabase and dumpDatabase work from the in-memory result of
 * storage::inspectDatabaseFile, whereas compactDatabase opens a real Database and so applies the
 * repairs that opening brings.
 */
#include "db_commands.h"

#include "core/json.h"
#include "storage/damaged_copy.h"
#include "storage/database.h"
#include "storage/log_format.h"
#include "storage/storage_error.h"

#include <filesystem>
#include <ostream>

namespace korvanta::tool {
namespace {

// The twin counts too, because the data may be readable from it when the main file is absent. The
// error_code overloads return false instead of throwing, so a path that cannot be examined is
// treated as absent.
bool databaseExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) || std::filesystem::exists(storage::temporaryTwinOf(path), error);
}

std::string lineList(const std::vector<std::size_t>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? ", " : "") + std::to_string(lines[i]);
    return text;
}

} // namespace

// A missing file is reported on err, but a refusal goes to out, since that is the finding the
// check was asked for.
int checkDatabase(const std::string& path, std::ostream& out, std::ostream& err) {
    if (!databaseExists(path)) {
        err << "no database file at " << path << "\n";
        return kUnreadable;
    }
    storage::FileInspection inspection;
    try {
        inspection = storage::inspectDatabaseFile(path);
    } catch (const std::exception& error) {
        out << "file: " << path << "\n"
            << "opening would refuse it: " << error.what() << "\n";
        return kUnreadable;
    }
    const storage::LogImage& image = inspection.image;
    const storage::ReplayStats& stats = image.stats;
    out << "file: " << path << "\n";
    for (const std::filesystem::path& copy : storage::damagedCopiesOf(path))
        out << "copy of a damaged file kept beside it: " << copy.string() << "\n";
    if (inspection.readFromTemporaryTwin)
        out << "read from the temporary twin " << storage::temporaryTwinOf(path).string()
            << " (opening would rename it into place)\n";
    if (inspection.twinIncomplete)
        out << "the temporary twin does not end with a commit (empty or cut short): opening treats it as damaged\n";
    // Stops before the statistics, which describe a file that opening accepts.
    if (inspection.wouldRefuse) {
        out << "opening would refuse it: the first line is not a readable header\n";
        return kUnreadable;
    }
    // An incomplete twin is tested separately from the replay statistics, so either one alone is
    // enough for exit code 1.
    const int verdict = stats.damaged() || inspection.twinIncomplete ? kDamaged : kHealthy;
    // A blank file has no header or stores to show. The verdict was settled above, so blank alone
    // does not make it damaged.
    if (stats.blank) {
        out << "empty: opening would write a new header\n";
    } else {
        out << "header: " << image.header.dump() << "\n";
        // Dumping the name as JSON quotes and escapes it, which keeps an odd store name on one
        // line.
        for (const std::string& store : image.stores.names())
            out << "store " << Json(store).dump() << ": " << image.stores.find(store)->size() << " records\n";
        out << "lines: " << stats.lines << ", obsolete: " << stats.obsoleteLines << "\n";
        if (stats.marked)
            out << "commits: closed by markers, the last one numbered " << stats.lastCommit << "\n";
        else
            out << "commits: not marked (written before commit markers)\n";
        out << "damaged lines: " << (stats.damagedLines.empty() ? "none" : lineList(stats.damagedLines)) << "\n";
        if (stats.uncommittedLines > 0)
            out << "a commit cut short: " << stats.uncommittedLines << " lines from line " << stats.firstUncommittedLine
                << " on have no marker after them; opening leaves them out\n";
        if (stats.invalidUtf8)
            out << "bytes that are not UTF-8: present; opening drops the lines that hold them\n";
        if (!stats.endsWithLineBreak)
            out << "the last line has no line end\n";
        out << "opening would compact: " << (inspection.wouldCompact ? "yes" : "no") << "\n";
    }
    if (inspection.wouldKeepCopy)
        out << "opening would first keep the file as it is beside it, as "
            << std::filesystem::path(path).filename().string() << ".damaged-<time>\n";
    return verdict;
}

// A store name that matches nothing prints no rows and is not an error. For a damaged file the
// readable records are still printed and only the exit code tells of the damage.
int dumpDatabase(const std::string& path, const std::optional<std::string>& store, std::ostream& out,
                 std::ostream& err) {
    if (!databaseExists(path)) {
        err << "no database file at " << path << "\n";
        return kUnreadable;
    }
    try {
        const storage::FileInspection inspection = storage::inspectDatabaseFile(path);
        if (inspection.wouldRefuse) {
            err << "the first line of " << path << " is not a readable header\n";
            return kUnreadable;
        }
        const storage::StoreSet& stores = inspection.image.stores;
        for (const std::string& name : stores.names()) {
            // Without a requested store the test is false and the records of all stores are
            // printed.
            if (store && name != *store)
                continue;
            for (const auto& [key, value] : *stores.find(name))
                out << Json{{"store", name}, {"key", key}, {"value", *value}}.dump() << "\n";
        }
        return inspection.image.stats.damaged() ? kDamaged : kHealthy;
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return kUnreadable;
    }
}

int compactDatabase(const std::string& path, std::ostream& out, std::ostream& err) {
    // Must precede Database::open, which starts a new database where there is none, as the demo
    // command relies on; a mistyped path would otherwise create one.
    if (!databaseExists(path)) {
        err << "no database file at " << path << "\n";
        return kUnreadable;
    }
    try {
        const auto database = storage::Database::open(path);
        // Opening has already done any repair by now, so the kept copy is named before the
        // compaction that may still fail.
        const std::filesystem::path& copy = database->openingReport().damagedCopy;
        if (!copy.empty())
            out << "the file was damaged; its bytes were kept as " << copy.string() << "\n";
        database->compact();
        out << "compacted " << path << ": " << database->lineCount() << " records\n";
        return kHealthy;
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return kUnreadable;
    }
}

} // namespace korvanta::tool
