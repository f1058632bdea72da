#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvanta::bench {

// Figures that benchmarks collect one operation at a time beside Google Benchmark's timings (the
// longest stall of the window during one restore, the ratio of one interleaved pair), for the
// summary to hold against the goals by their median.
class Figures {
public:
    static Figures& instance();

    void add(const std::string& name, double value);
    std::optional<double> median(const std::string& name) const;
    std::optional<double> largest(const std::string& name) const;
    std::size_t count(const std::string& name) const;

private:
    std::map<std::string, std::vector<double>> m_samples;
};

} // namespace korvanta::bench
