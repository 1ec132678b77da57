#pragma once

// A ratio measured in pairs: each iteration times the baseline and the
// subject back to back (which of them goes first alternates), and the figure
// is the median of the iterations' ratios. A machine whose speed drifts
// during the run (a shared or virtual one) then weighs on both alike, where
// timing all of one and then all of the other lets the drift fall on one
// side.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace paired {

// Seconds one run of work takes.
template<typename F>
double seconds(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Times
{
    std::vector<double> base, subject, ratios; // seconds, and subject / base, per pair

    [[nodiscard]] double ratio() const { return median(ratios); }
    [[nodiscard]] double baseMs() const { return median(base) * 1e3; }
    [[nodiscard]] double subjectMs() const { return median(subject) * 1e3; }
};

// The pairs measured so far, by the name run() was given.
inline std::map<std::string, Times> &results()
{
    static std::map<std::string, Times> times;
    return times;
}

// The pairs as the benchmark's iterations, each timed as the sum of its two
// (register the benchmark with UseManualTime). base and subject each run
// once and return the seconds of what they time, their set-up left out.
inline void run(benchmark::State &state, const std::string &name, const std::function<double()> &base,
                const std::function<double()> &subject)
{
    Times &times = results()[name];
    bool baseFirst = true;
    for (auto _ : state) {
        double b = 0, s = 0;
        if (baseFirst) {
            b = base();
            s = subject();
        } else {
            s = subject();
            b = base();
        }
        baseFirst = !baseFirst;
        state.SetIterationTime(b + s);
        times.base.push_back(b);
        times.subject.push_back(s);
        times.ratios.push_back(s / b);
    }
    state.counters["ratio"] = times.ratio();
}

// The pairs of name, null when none ran.
inline const Times *find(const std::string &name)
{
    const auto it = results().find(name);
    return it == results().end() || it->second.ratios.empty() ? nullptr : &it->second;
}

} // namespace paired
