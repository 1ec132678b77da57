#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints the usual console table and keeps the real time per iteration of
// every run, so that a benchmark can print its ratios against the baseline
// measured in the same run. A run that ends in an error is kept apart: the
// program then names it at the end and exits with a failure (exitStatus()),
// so that "make bench" tells it after running the other programs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times; // benchmark name -> time per iteration, in the benchmark's unit
    std::vector<std::string> failed;     // "benchmark name: error"

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                failed.push_back(run.benchmark_name() + ": " + run.error_message);
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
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

    // What main returns: 0, or 1 after naming every benchmark that failed.
    int exitStatus() const
    {
        for (const std::string &f : failed)
            std::fprintf(stderr, "FAILED %s\n", f.c_str());
        return failed.empty() ? 0 : 1;
    }
};
