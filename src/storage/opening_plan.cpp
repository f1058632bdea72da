#include "storage/opening_plan.h"

#include "storage/file_io.h"
#include "storage/log_format.h"
#include "storage/value_codec.h"

namespace korvanta::storage {
namespace {

// A power cut while a new file got its header leaves the start of it and nothing else: that file
// never held data, so it is started afresh rather than refused.
bool isCutHeader(const std::string& bytes) {
    const std::string header = headerLine(fileHeader(kDatabaseVersion));
    return !bytes.empty() && bytes.size() < header.size() && header.compare(0, bytes.size(), bytes) == 0;
}

} // namespace

OpeningPlan planOpening(const std::filesystem::path& path) {
    OpeningPlan plan;
    const auto twin = temporaryTwinOf(path);
    std::error_code error;
    const bool fileExists = std::filesystem::exists(path, error);
    // A compaction renames its twin over the file in one step, so a lone twin means the file was
    // lost some other way: the twin is all that is left of the shop.
    plan.fromTemporaryTwin = !fileExists && std::filesystem::exists(twin, error);
    if (fileExists || plan.fromTemporaryTwin)
        plan.bytes = readWholeFile(plan.fromTemporaryTwin ? twin : path);

    plan.image = replayLog(plan.bytes);
    ReplayStats& stats = plan.image.stats;
    if (!stats.headerRead && !stats.blank) {
        if (!isCutHeader(plan.bytes)) {
            plan.refuse = true;
            return plan;
        }
        plan.image = LogImage{};
        plan.image.stats.blank = true;
    }
    plan.twinIncomplete = plan.fromTemporaryTwin && !stats.endsWithACommit();
    plan.keepCopy = plan.twinIncomplete || (!stats.blank && stats.damaged());
    plan.rewrite = stats.blank || plan.keepCopy || needsCompaction(stats.lines, stats.obsoleteLines);
    return plan;
}

} // namespace korvanta::storage
