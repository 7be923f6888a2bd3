#pragma once

// What the benchmark binary prints after Google Benchmark's own table: each
// number routine beside the C library call it stands on, with their ratio,
// and each handler chain per event, both against the program's goals.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A number routine and the C library call it stands on, run on the same
// input by turns in one benchmark, whose counters give both times.
struct Comparison {
    std::string routine; // e.g. "strToFloat \"25.4\""
    std::string libraryCall;
    std::string benchmark;
};

// A user event on the window: the handler chain alone, and the chain with
// the repaint it leaves for the event loop.
struct EventChain {
    std::string name;
    std::string chainBenchmark;
    std::string repaintBenchmark;
};

std::vector<Comparison>& comparisons();
std::vector<EventChain>& eventChains();

// The shortest time each repetition of a benchmark runs for. It is set on
// each benchmark rather than by the --benchmark_min_time flag, whose value
// the Google Benchmark releases read differently (seconds, or with a unit).
inline constexpr double kMinSeconds = 0.1;

void registerNumberBenchmarks();
void registerEventBenchmarks();
// Closes the window the event benchmarks opened, before the application ends.
void closeWindow();

// Google Benchmark's console table, then the summary of the medians (or of
// the single run when there are no repetitions).
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Figure {
        double cpuTime = 0; // per iteration, in the benchmark's time unit
        benchmark::TimeUnit unit = benchmark::kNanosecond;
        bool fromMedian = false;
        benchmark::UserCounters counters;
    };
    std::map<std::string, Figure> m_figures;
};

} // namespace bench
