#pragma once

// Single-call timings and the counters every benchmark reports them as:
// <name>_median_<unit>, <name>_p99_<unit> and <name>_max_<unit>
// (scripts/perf-report reads them by these names).

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

class Samples {
public:
    // unit: "ms" or "us"; the samples are kept in it.
    explicit Samples(std::string unit = "ms")
        : unit_(std::move(unit))
    {
    }

    void add(double value) { values_.push_back(value); }
    // The time since start, in the unit.
    void addSince(Clock::time_point start)
    {
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        add(elapsed.count() * (unit_ == "us" ? 1e6 : 1e3));
    }
    bool empty() const { return values_.empty(); }
    std::size_t size() const { return values_.size(); }

    // Nearest rank: the smallest sample with at least that fraction at or below it.
    double percentile(double fraction) const
    {
        if (values_.empty())
            return 0;
        std::vector<double> sorted = values_;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }

    // Counters name_median_<unit>, name_p99_<unit>, name_max_<unit>; a name of
    // "" gives median_<unit> and so on.
    void report(benchmark::State& state, const std::string& name = "") const
    {
        const std::string prefix = name.empty() ? "" : name + "_";
        state.counters[prefix + "median_" + unit_] = percentile(0.5);
        state.counters[prefix + "p99_" + unit_] = percentile(0.99);
        state.counters[prefix + "max_" + unit_] = percentile(1.0);
        state.counters[prefix + "samples"] = static_cast<double>(values_.size());
    }

private:
    std::string unit_;
    std::vector<double> values_;
};

// The process's peak resident set so far, in MiB.
inline double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

} // namespace benchsupport
