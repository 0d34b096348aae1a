// solver_bench.cpp -- the solver's figures: table build time and size, query times, start-up
//
// Usage: korvex_solver_bench [KORVEX_SOLVE_PATH]
// Prints one line per figure. The queries are 10,000 positions drawn with Korvex's own
// random generator; the start-up runs korvex-solve as a process, as a user would.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/position_index.h"
#include "solver/solver.h"

namespace {

constexpr int kQueries = 10000;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark for the whole process, so it does
// not fall when memory is freed.
long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reseeding with the same number gives each call the same sequence of positions, so the rows for
// different targets and metrics can be compared with each other.
void Queries(const char* name, SolverTarget target, SolverMetric metric) {
    SeedRandomNumbers(4242);
    std::vector<double> micros;
    micros.reserve(kQueries);
    long long moves = 0;
    for (int i = 0; i < kQueries; ++i) {
        // The unsigned cast keeps the index within 0 to kPositionCount - 1, even if the draw is
        // negative.
        const uint32_t index = static_cast<uint32_t>(DrawRandomNumber()) % kPositionCount;
        const SolverPosition position = PositionAt(index);
        // The clock starts after the position is decoded, so only Solve is timed.
        const auto start = std::chrono::steady_clock::now();
        const SolverAnswer answer = Solve(position, target, metric);
        micros.push_back(Seconds(start) * 1e6);
        moves += answer.distance;
    }
    // Once sorted, the last entry is the worst time and entry 5000 of the 10,000, the upper of the
    // two middle ones, serves as the median.
    std::sort(micros.begin(), micros.end());
    std::printf("query %-22s median %8.1f us  worst %8.1f us  (mean distance %.2f)\n", name,
                micros[kQueries / 2], micros.back(), static_cast<double>(moves) / kQueries);
}

// Each time covers a whole process run through the shell, from launch to exit, with its standard
// output discarded.
void StartUp(const std::string& program, const char* args) {
    std::vector<double> runs;
    const std::string command = program + " " + args + " >/dev/null";
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // One failing run abandons the row, and the times already taken are dropped.
        if (std::system(command.c_str()) != 0) {
            std::printf("start-up: %s failed\n", command.c_str());
            return;
        }
        runs.push_back(Seconds(start));
    }
    // Sorting five runs puts the median at index 2.
    std::sort(runs.begin(), runs.end());
    std::printf("start-up korvex-solve %-24s median %6.3f s  worst %6.3f s\n", args, runs[2],
                runs.back());
}

} // namespace

int main(int argc, char** argv) {
    auto start = std::chrono::steady_clock::now();
    GetMoveTables();
    std::printf("move tables               %8.3f s\n", Seconds(start));
    start = std::chrono::steady_clock::now();
    GetShapeDistances(SolverMetric::Key);
    std::printf("shape tables (both)       %8.3f s\n", Seconds(start));
    // The row prints table->threads, not this loop's value, because 0 is not itself a count of
    // threads.
    for (int threads : {1, 0}) {
        for (SolverMetric metric : {SolverMetric::Key, SolverMetric::Twist}) {
            const auto table = BuildDistanceTable(metric, threads);
            std::printf(
                "table %-5s %2d thread(s) %8.3f s  %6.2f MiB  (%llu positions, largest %d)\n",
                metric == SolverMetric::Key ? "key" : "twist", table->threads, table->buildSeconds,
                static_cast<double>(table->Bytes()) / (1 << 20),
                static_cast<unsigned long long>(table->Reachable()), table->Largest());
        }
    }
    // The peak has to be read before both distance tables are fetched below, or it would count the
    // two held together.
    std::printf("peak resident memory      %8.1f MiB (one table at a time above)\n",
                static_cast<double>(PeakKilobytes()) / 1024.0);
    // Fetching both tables here keeps any work of getting them out of the first timed query.
    GetDistanceTable(SolverMetric::Key);
    GetDistanceTable(SolverMetric::Twist);
    Queries("one-colour, key", SolverTarget::OneColour, SolverMetric::Key);
    Queries("one-colour, twist", SolverTarget::OneColour, SolverMetric::Twist);
    Queries("shape, key", SolverTarget::Shape, SolverMetric::Key);
    Queries("shape, twist", SolverTarget::Shape, SolverMetric::Twist);
    // The start-up rows need the program's path, so without an argument they are left out.
    if (argc > 1) {
        StartUp(argv[1], "--keys 3");
        StartUp(argv[1], "--metric twist --keys 3");
        StartUp(argv[1], "--shape --keys 3");
        StartUp(argv[1], "--stats");
    }
    return 0;
}
