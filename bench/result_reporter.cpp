#include "result_reporter.h"

#include "figures.h"

#include <cstdio>

namespace korvanta::bench {
namespace {

// A goal held against the median of a figure collected one operation at a time (Figures): the
// figure divided by its yardstick must stay within the limit.
struct FigureGoal {
    const char* name;
    const char* figure;
    double yardstick;
    double limit;
};

// A change must cost about the same whatever the shop's history, and the store must keep up with
// SQLite holding the same records, both for a durable change and for opening the shop. Each is the
// median of pairs timed back to back, so that the disk's wandering sync times hit both sides alike.
constexpr FigureGoal kStoreGoals[] = {
    {"change-100k-vs-1k", "change-100000-vs-1000", 1.0, 1.5},
    {"change-vs-sqlite-commit-100k", "change-vs-sqlite-commit-100000", 1.0, 1.0},
    {"load-vs-sqlite-100k", "load-vs-sqlite-100000", 1.0, 1.0},
};

// The window never stalls at a year of trade: the longest gap between ticks of its 5 ms timer
// during a restore within 100 ms (the bar moves), during a backup pass and a compaction within a
// frame of 16.7 ms; a whole restore no slower than SQLite replacing every row; the login screen
// within 1.5 s of the process starting.
constexpr FigureGoal kWindowGoals[] = {
    {"restore-stall-100k", "restore-stall", 100.0, 1.0},
    {"backup-stall-100k", "backup-stall", 16.7, 1.0},
    {"compaction-stall-100k", "compaction-stall", 16.7, 1.0},
    {"restore-vs-sqlite-100k", "restore-vs-sqlite", 1.0, 1.0},
    {"startup-to-login-100k", "startup-to-login", 1500.0, 1.0},
};

// The floor must keep up with the screen: a tick well inside one frame of 60 Hz, and the page
// brought up to date after a change within one frame.
struct FrameGoal {
    const char* name;
    const char* measured;
    std::size_t measuredCount;
    double limit;
};
constexpr double kFrameMicroseconds = 1e6 / 60;
constexpr FrameGoal kFrameGoals[] = {
    {"dashboard-tick-100k", "dashboard_tick", 100'000, 0.12},
    {"dashboard-rebuild-100k", "dashboard_rebuild", 100'000, 1.0},
};

constexpr const char* kColumns[] = {"change", "load", "all_device", "active", "sqlite_load", "sqlite_commit"};

std::string figure(std::optional<double> value) {
    if (!value)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, *value < 10 ? "%.3f" : "%.1f", *value);
    return text;
}

std::optional<double> ratio(std::optional<double> measured, std::optional<double> reference) {
    if (!measured || !reference || *reference <= 0)
        return std::nullopt;
    return *measured / *reference;
}

// A limit as written in the goals: 0.12, 1.0.
std::string limitText(double limit) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", limit);
    std::string written = text;
    if (written.back() == '0')
        written.pop_back();
    return written;
}

std::string ratioText(std::optional<double> value) {
    if (!value)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", *value);
    return text;
}

void printFigure(std::ostream& out, const char* name) {
    const Figures& figures = Figures::instance();
    char line[160];
    std::snprintf(line, sizeof line, "%32s %12s %12s %6zu\n", name, figure(figures.median(name)).c_str(),
                  figure(figures.largest(name)).c_str(), figures.count(name));
    out << line;
}

void printGoal(std::ostream& out, const FigureGoal& goal) {
    const std::optional<double> median = Figures::instance().median(goal.figure);
    char line[160];
    if (median) {
        const double measured = *median / goal.yardstick;
        std::snprintf(line, sizeof line, "GOAL %s: %.2f (limit %.1f) %s\n", goal.name, measured, goal.limit,
                      measured <= goal.limit ? "ok" : "FAIL");
    } else {
        std::snprintf(line, sizeof line, "GOAL %s: not measured (limit %.1f) FAIL\n", goal.name, goal.limit);
    }
    out << line;
}

} // namespace

void ResultReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const std::string name = run.run_name.function_name;
        if (run.error_occurred) {
            m_errors.push_back(run.benchmark_name() + ": " + run.error_message);
            continue;
        }
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (!median && !single)
            continue;
        const double perSecond = benchmark::GetTimeUnitMultiplier(run.time_unit);
        const auto key = std::make_pair(name, static_cast<std::size_t>(std::stoull(run.run_name.args)));
        m_microseconds[key] = run.GetAdjustedRealTime() / perSecond * 1e6;
    }
}

std::optional<double> ResultReporter::microseconds(const std::string& name, std::size_t recordCount) const {
    const auto it = m_microseconds.find({name, recordCount});
    if (it == m_microseconds.end())
        return std::nullopt;
    return it->second;
}

void printSummary(std::ostream& out, const ResultReporter& results, const std::vector<std::size_t>& sizes) {
    char line[256];
    out << "\nWall-clock microseconds per operation (median of the repetitions)\n";
    std::snprintf(line, sizeof line, "%8s %10s %12s %11s %8s %12s %14s %11s %14s\n", "records", kColumns[0],
                  kColumns[1], kColumns[2], kColumns[3], kColumns[4], kColumns[5], "load/sqlite", "change/commit");
    out << line;
    for (const std::size_t count : sizes) {
        const auto get = [&](const char* name) { return results.microseconds(name, count); };
        std::snprintf(line, sizeof line, "%8zu %10s %12s %11s %8s %12s %14s %11s %14s\n", count,
                      figure(get("change")).c_str(), figure(get("load")).c_str(), figure(get("all_device")).c_str(),
                      figure(get("active")).c_str(), figure(get("sqlite_load")).c_str(),
                      figure(get("sqlite_commit")).c_str(), ratioText(ratio(get("load"), get("sqlite_load"))).c_str(),
                      ratioText(ratio(get("change"), get("sqlite_commit"))).c_str());
        out << line;
    }
    for (const std::string& error : results.errors())
        out << "ERROR " << error << '\n';
    out << '\n';

    out << "Floor, as a share of a 60 Hz frame (16.7 ms)\n";
    for (const FrameGoal& goal : kFrameGoals) {
        const auto measured = results.microseconds(goal.measured, goal.measuredCount);
        std::snprintf(line, sizeof line, "%24s %10s ms %8s frames\n", goal.measured,
                      figure(measured ? std::optional<double>(*measured / 1000) : std::nullopt).c_str(),
                      ratioText(ratio(measured, kFrameMicroseconds)).c_str());
        out << line;
    }
    out << '\n';

    out << "Figures taken one operation at a time (median, largest, count)\n";
    for (const FigureGoal& goal : kStoreGoals)
        printFigure(out, goal.figure);
    for (const FigureGoal& goal : kWindowGoals)
        printFigure(out, goal.figure);
    for (const char* figure : {"restore-ms", "sqlite-restore-ms"})
        printFigure(out, figure);
    out << '\n';

    for (const FigureGoal& goal : kStoreGoals)
        printGoal(out, goal);
    for (const FrameGoal& goal : kFrameGoals) {
        const auto measured = ratio(results.microseconds(goal.measured, goal.measuredCount), kFrameMicroseconds);
        if (measured)
            std::snprintf(line, sizeof line, "GOAL %s: %.2f (limit %s) %s\n", goal.name, *measured,
                          limitText(goal.limit).c_str(), *measured <= goal.limit ? "ok" : "FAIL");
        else
            std::snprintf(line, sizeof line, "GOAL %s: not measured FAIL\n", goal.name);
        out << line;
    }
    for (const FigureGoal& goal : kWindowGoals)
        printGoal(out, goal);
    out.flush();
}

} // namespace korvanta::bench
