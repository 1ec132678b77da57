#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Prints the usual console table and keeps the real time per iteration of
// every run, so that a benchmark can print its ratios against the baseline
// measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times; // benchmark name -> time per iteration, in the benchmark's unit

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The time of the first run whose name starts with the prefix, 0 if none ran.
    double time(const std::string &prefix) const
    {
        for (const auto &[name, value] : times)
            if (name.rfind(prefix, 0) == 0)
                return value;
        return 0.0;
    }
};
