#include "db_commands.h"

#include "core/json.h"
#include "storage/database.h"
#include "storage/log_format.h"
#include "storage/storage_error.h"

#include <filesystem>
#include <ostream>

namespace korvanta::tool {
namespace {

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
    if (inspection.readFromTemporaryTwin)
        out << "read from the temporary twin " << storage::temporaryTwinOf(path).string()
            << " (opening would rename it into place)\n";
    if (stats.blank) {
        out << "empty: opening would write a new header\n";
        return kHealthy;
    }
    if (inspection.wouldRefuse) {
        out << "opening would refuse it: the first line is not a readable header\n";
        return kUnreadable;
    }
    out << "header: " << image.header.dump() << "\n";
    for (const std::string& store : image.stores.names())
        out << "store " << Json(store).dump() << ": " << image.stores.find(store)->size() << " records\n";
    out << "lines: " << stats.lines << ", obsolete: " << stats.obsoleteLines << "\n";
    out << "damaged lines: " << (stats.damagedLines.empty() ? "none" : lineList(stats.damagedLines)) << "\n";
    if (stats.invalidUtf8)
        out << "bytes that are not UTF-8: present; opening drops the lines that hold them\n";
    if (!stats.endsWithLineBreak)
        out << "the last line has no line end\n";
    out << "opening would compact: " << (inspection.wouldCompact ? "yes" : "no") << "\n";
    return stats.damaged() ? kDamaged : kHealthy;
}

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
    if (!databaseExists(path)) {
        err << "no database file at " << path << "\n";
        return kUnreadable;
    }
    try {
        const auto database = storage::Database::open(path);
        database->compact();
        out << "compacted " << path << ": " << database->lineCount() << " records\n";
        return kHealthy;
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return kUnreadable;
    }
}

} // namespace korvanta::tool
