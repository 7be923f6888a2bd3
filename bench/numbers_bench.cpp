// The number rules beside the C library calls they stand on. Each pair reads
// or writes the same value: the program's rules check their own grammar,
// round exactly and use the locale's separator around one library call
// (strtold for reading, snprintf "%.17Le" for writing), and the ratio of the
// pair shows what that costs on top of the call. The two sides of a pair run
// by turns in one benchmark, a batch of calls each, so that whatever else
// the machine is doing weighs on both alike.

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/numbers.h"
#include "summary.h"

namespace bench {

namespace {

const calc::NumberFormat kDot;

// The inputs the window meets: typed and converted diameters, speeds and
// feeds as the handlers write them, the captions of the material groups.
struct TextCase {
    const char* label;
    const char* text;
};

constexpr TextCase kFloatTexts[] = {
    {"1", "1"},
    {"0.5", "0.5"},
    {"25.4", "25.4"},
    {"3200", "3200"},
    {"0.0393700787401575", "0.0393700787401575"},
};

constexpr TextCase kIntTexts[] = {
    {"5", "5"},
    {"1200", "1200"},
    {"50000", "50000"},
};

struct ValueCase {
    const char* label;
    calc::Extended value;
};

// Spindle speeds (cutting speed x 4 / diameter) and a metric caption value.
constexpr ValueCase kSpeeds[] = {
    {"1200", 1200.0L},
    {"1066.67", 3200.0L / 3.0L},
    {"7620", 7620.0L},
};

// Feeds at single precision, as the feed handler stores them before writing.
constexpr ValueCase kFeeds[] = {
    {"6.000", static_cast<float>(6.0)},
    {"0.005", static_cast<float>(0.005)},
    {"195.385", static_cast<float>(195.384615L)},
};

// Diameters after the unit switch, worked at extended precision.
constexpr ValueCase kSwitchedDiameters[] = {
    {"25.4", 1.0L * calc::kMillimetresPerInch},
    {"12.7", 0.5L * calc::kMillimetresPerInch},
    {"0.0393700787401575", 1.0L / calc::kMillimetresPerInch},
};

struct CaptionCase {
    const char* label;
    const char* name;
    calc::Extended low;
    calc::Extended high;
};

constexpr CaptionCase kCaptions[] = {
    {"Aluminum-inch", "Aluminum", 300, 800},
    {"GrayCastIron-metric", "Gray cast Iron", 50 * 25.4L, 80 * 25.4L},
};

// What every formatting routine stands on: the value printed with all the
// digits the formats need, whatever the C locale's decimal point.
int printExtended(char* buffer, std::size_t size, calc::Extended x) {
    return std::snprintf(buffer, size, "%.17Le", x);
}

// Calls of each side between two readings of the clock: enough that the
// reading costs nothing beside them, few enough that a pause of the process
// lands on one batch and not on a whole side.
constexpr int kBatch = 64;

double nanoseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

// Registers one pair: the routine and the library call by turns, reported
// as the counters routine_ns and library_ns (per call) and their ratio.
template <typename Routine, typename Library>
void compare(const std::string& name, const std::string& routineLabel,
             const std::string& libraryCall, Routine routine, Library library) {
    const std::string benchmarkName = "pair/" + name;
    benchmark::RegisterBenchmark(benchmarkName.c_str(), [routine,
                                                         library](benchmark::State& state) {
        using Clock = std::chrono::steady_clock;
        Clock::duration routineTime{};
        Clock::duration libraryTime{};
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < kBatch; ++i) {
                routine();
            }
            const Clock::time_point middle = Clock::now();
            for (int i = 0; i < kBatch; ++i) {
                library();
            }
            libraryTime += Clock::now() - middle;
            routineTime += middle - start;
        }
        const double calls = static_cast<double>(state.iterations()) * kBatch;
        state.counters["routine_ns"] = nanoseconds(routineTime) / calls;
        state.counters["library_ns"] = nanoseconds(libraryTime) / calls;
        state.counters["ratio"] = nanoseconds(routineTime) / nanoseconds(libraryTime);
    })->MinTime(kMinSeconds);
    comparisons().push_back({routineLabel, libraryCall, benchmarkName});
}

void registerReading() {
    for (const TextCase& c : kFloatTexts) {
        compare(
            std::string("strToFloat/") + c.label, std::string("strToFloat \"") + c.label + "\"",
            "strtold",
            [text = std::string_view(c.text)] {
                benchmark::DoNotOptimize(calc::strToFloat(text, kDot));
            },
            [text = c.text] {
                char* end = nullptr;
                benchmark::DoNotOptimize(std::strtold(text, &end));
                benchmark::DoNotOptimize(end);
            });
    }
    for (const TextCase& c : kIntTexts) {
        compare(
            std::string("strToInt/") + c.label, std::string("strToInt \"") + c.label + "\"",
            "strtol",
            [text = std::string_view(c.text)] { benchmark::DoNotOptimize(calc::strToInt(text)); },
            [text = c.text] {
                char* end = nullptr;
                benchmark::DoNotOptimize(std::strtol(text, &end, 10));
                benchmark::DoNotOptimize(end);
            });
    }
}

// The library side of a formatting pair: snprintf "%.17Le" of the value.
auto printing(calc::Extended value) {
    return [value] {
        char buffer[64];
        benchmark::DoNotOptimize(printExtended(buffer, sizeof buffer, value));
        benchmark::ClobberMemory();
    };
}

void registerFormatting() {
    const auto fixed = [](const ValueCase& c, int decimals) {
        const std::string digits = std::to_string(decimals);
        const calc::Extended value = c.value;
        compare(
            "formatFixed/" + digits + "/" + c.label, "formatFixed " + digits + " " + c.label,
            "snprintf %.17Le",
            [value, decimals] {
                benchmark::DoNotOptimize(calc::formatFixed(value, decimals, kDot));
            },
            printing(value));
    };
    for (const ValueCase& c : kSpeeds) {
        fixed(c, 0);
    }
    for (const ValueCase& c : kFeeds) {
        fixed(c, 3);
    }

    for (const ValueCase& c : kSwitchedDiameters) {
        const calc::Extended value = c.value;
        compare(
            std::string("formatGeneral/") + c.label, std::string("formatGeneral ") + c.label,
            "snprintf %.17Le",
            [value] { benchmark::DoNotOptimize(calc::formatGeneral(value, kDot)); },
            printing(value));
    }

    // A caption holds two numbers, so it stands on two library calls.
    for (const CaptionCase& c : kCaptions) {
        compare(
            std::string("formatCaption/") + c.label, std::string("formatCaption ") + c.label,
            "2 x snprintf %.17Le",
            [c] { benchmark::DoNotOptimize(calc::formatCaption(c.name, c.low, c.high, kDot)); },
            [c] {
                char buffer[64];
                benchmark::DoNotOptimize(printExtended(buffer, sizeof buffer, c.low));
                benchmark::DoNotOptimize(printExtended(buffer, sizeof buffer, c.high));
                benchmark::ClobberMemory();
            });
    }
}

} // namespace

void registerNumberBenchmarks() {
    registerReading();
    registerFormatting();
}

} // namespace bench
