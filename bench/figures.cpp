/*
 * Keeps samples by name in one process-wide object, so that benchmarks can add figures and the
 * summary can read them later without passing anything between them. A name without samples gives
 * no value, which keeps "not measured" distinct from a measured zero.
 */
#include "figures.h"

#include <algorithm>

namespace korvanta::bench {

Figures& Figures::instance() {
    static Figures figures;
    return figures;
}

void Figures::add(const std::string& name, double value) {
    m_samples[name].push_back(value);
}

std::optional<double> Figures::median(const std::string& name) const {
    const auto it = m_samples.find(name);
    if (it == m_samples.end() || it->second.empty())
        return std::nullopt;
    // Sorts a copy; the stored samples keep their order.
    std::vector<double> sorted = it->second;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t middle = sorted.size() / 2;
    // Samples 1, 2, 4, 9 give middle = 2 and (2 + 4) / 2 = 3.
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

std::optional<double> Figures::largest(const std::string& name) const {
    const auto it = m_samples.find(name);
    if (it == m_samples.end() || it->second.empty())
        return std::nullopt;
    return *std::max_element(it->second.begin(), it->second.end());
}

std::size_t Figures::count(const std::string& name) const {
    const auto it = m_samples.find(name);
    return it == m_samples.end() ? 0 : it->second.size();
}

} // namespace korvanta::bench
