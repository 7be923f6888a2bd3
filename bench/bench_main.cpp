// The benchmark binary: the number routines and the window's handler chains,
// then a summary of the medians against the goals. Runs offscreen. Unless
// the command line says otherwise every benchmark runs nine times for a
// tenth of a second each, the runs
// of all benchmarks shuffled together, so that a burst of load elsewhere on
// the machine cannot favour one side of a comparison; the summary takes the
// median processor time, which waiting for the processor does not inflate.

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

#include "summary.h"

namespace bench {

namespace {

// Goals: a number routine takes at most twice the library call it stands
// on; every handler chain ends within half a millisecond.
constexpr double kRoutineRatioGoal = 2.0;
constexpr double kChainGoalMicroseconds = 500.0;

double nanoseconds(double value, benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return value;
    case benchmark::kMicrosecond:
        return value * 1e3;
    case benchmark::kMillisecond:
        return value * 1e6;
    case benchmark::kSecond:
        return value * 1e9;
    }
    return value;
}

} // namespace

std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> list;
    return list;
}

std::vector<EventChain>& eventChains() {
    static std::vector<EventChain> list;
    return list;
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A run that failed (SkipWithError) carries no time and no counters
        // and gives no aggregates, so it leaves no figure: the summary below
        // passes over figures of zero time and absent counters.
        const std::string name = run.run_name.str();
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        if (median || (single && !m_figures[name].fromMedian)) {
            m_figures[name] = {run.GetAdjustedCPUTime(), run.time_unit, median, run.counters};
        }
    }
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    const auto find = [this](const std::string& name, double& ns) {
        const auto it = m_figures.find(name);
        if (it == m_figures.end() || it->second.cpuTime <= 0) {
            return false;
        }
        ns = nanoseconds(it->second.cpuTime, it->second.unit);
        return true;
    };

    const auto counter = [this](const std::string& name, const char* key, double& value) {
        const auto it = m_figures.find(name);
        if (it == m_figures.end()) {
            return false;
        }
        const auto found = it->second.counters.find(key);
        if (found == it->second.counters.end()) {
            return false;
        }
        value = found->second.value;
        return true;
    };

    std::FILE* out = stdout;
    bool printedHeading = false;
    for (const Comparison& c : comparisons()) {
        double program = 0;
        double library = 0;
        double ratio = 0;
        if (!counter(c.benchmark, "routine_ns", program) ||
            !counter(c.benchmark, "library_ns", library) || !counter(c.benchmark, "ratio", ratio)) {
            continue;
        }
        if (!printedHeading) {
            std::fprintf(out, "\nNumber routines, time per call and ratio, medians of the runs\n");
            std::fprintf(out, "%-36s %-20s %10s %10s %7s  %s\n", "routine and input",
                         "library call", "routine", "library", "ratio", "goal <= 2");
            printedHeading = true;
        }
        std::fprintf(out, "%-36s %-20s %8.1fns %8.1fns %7.2f  %s\n", c.routine.c_str(),
                     c.libraryCall.c_str(), program, library, ratio,
                     ratio <= kRoutineRatioGoal ? "ok" : "MISSED");
    }

    printedHeading = false;
    for (const EventChain& e : eventChains()) {
        double chain = 0;
        double repaint = 0;
        if (!find(e.chainBenchmark, chain)) {
            continue;
        }
        const bool haveRepaint = find(e.repaintBenchmark, repaint);
        if (!printedHeading) {
            std::fprintf(out, "\nHandler chains, median processor time per event\n");
            std::fprintf(out, "%-20s %12s %16s  %s\n", "event", "chain", "with repaint",
                         "goal: chain < 500 us");
            printedHeading = true;
        }
        std::fprintf(out, "%-20s %10.1fus ", e.name.c_str(), chain / 1e3);
        if (haveRepaint) {
            std::fprintf(out, "%14.1fus  ", repaint / 1e3);
        } else {
            std::fprintf(out, "%16s  ", "-");
        }
        std::fprintf(out, "%s\n", chain / 1e3 < kChainGoalMicroseconds ? "ok" : "MISSED");
    }
    std::fflush(out);
}

} // namespace bench

int main(int argc, char* argv[]) {
    // The window renders offscreen unless the caller picked a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // Defaults first, so that the caller's own flags, which come later, win.
    std::vector<char*> args{argv[0]};
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string warmUp = "--benchmark_min_warmup_time=0.05";
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
    args.push_back(interleaving.data());
    args.push_back(warmUp.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());

    QApplication app(count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 2;
    }
    bench::registerNumberBenchmarks();
    bench::registerEventBenchmarks();

    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bench::closeWindow();
    return 0;
}
