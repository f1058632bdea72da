#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace korvanta::bench {

// Prints the usual table while keeping each benchmark's wall-clock time per iteration, so that
// the figures can be set side by side and held against the goals once everything has run.
class ResultReporter : public benchmark::ConsoleReporter {
public:
    explicit ResultReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // Microseconds per iteration: the median of the repetitions when there were several.
    std::optional<double> microseconds(const std::string& name, std::size_t recordCount) const;
    const std::vector<std::string>& errors() const { return m_errors; }

private:
    std::map<std::pair<std::string, std::size_t>, double> m_microseconds;
    std::vector<std::string> m_errors;
};

// The figures for every size and those taken one operation at a time (Figures), then one line per
// goal; the goal lines come last, the window's five at the very end.
void printSummary(std::ostream& out, const ResultReporter& results, const std::vector<std::size_t>& sizes);

} // namespace korvanta::bench
