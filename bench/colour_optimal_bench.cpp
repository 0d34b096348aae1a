// colour_optimal_bench.cpp -- the optimal four-colour search's figures over random positions
//
// Usage: korvex_colour_optimal_bench [POSITIONS [key|twist|both [THREADS [BUILD_THREADS]]]]
// Builds the metric's three tables (the one-colour distances, shape x wedge order, shape x
// kite order) on BUILD_THREADS threads (every core by default) and prints their build time,
// size and a checksum of each large table's content (the same for any number of threads,
// which two runs with different BUILD_THREADS show); then draws POSITIONS
// (1,000 by default) random-state four-colour positions with Korvex's own generator (seed
// 2026, the draw of korvex_colour_bench), solves each optimally, THREADS searches at a time
// (every core by default, each search on one thread), and prints the search times
// (median, 95th percentile, worst), the searches that gave up, the nodes, and the
// histogram, mean and largest of the optimal distances.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/colour_optimal.h"
#include "solver/order_table.h"
#include "solver/scramble.h"
#include "solver/solver.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// FNV-1a over the entries' words.
uint64_t ChecksumOf(const OrderTable& table) {
    uint64_t hash = 14695981039346656037ull;
    for (size_t w = 0; w < table.wordCount; ++w) {
        hash = (hash ^ table.words[w].load(std::memory_order_relaxed)) * 1099511628211ull;
    }
    return hash;
}

void Measure(const std::vector<SolverPosition>& positions, SolverMetric metric, int threads,
             int buildThreads) {
    const char* unit = metric == SolverMetric::Key ? "keys" : "twists";
    const auto start = std::chrono::steady_clock::now();
    const DistanceTable& one = GetDistanceTable(metric, buildThreads);
    const OrderTable& wedges = GetOrderTable(metric, BlockKind::Wedge, buildThreads);
    const OrderTable& kites = GetOrderTable(metric, BlockKind::Kite, buildThreads);
    const double build = Seconds(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s: tables built in %.1f s (one-colour %.1f s, wedges %.1f s, kites %.1f s), "
                "%.1f MiB (peak resident %.1f MiB)\n",
                unit, build, one.buildSeconds, wedges.buildSeconds, kites.buildSeconds,
                static_cast<double>(one.Bytes() + wedges.Bytes() + kites.Bytes()) / 1048576.0,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::printf("  largest projected distance: wedges %zu, kites %zu; built on %d and %d "
                "threads; checksums %016llx %016llx\n",
                wedges.histogram.size() - 1, kites.histogram.size() - 1, wedges.threads,
                kites.threads, static_cast<unsigned long long>(ChecksumOf(wedges)),
                static_cast<unsigned long long>(ChecksumOf(kites)));
    std::fflush(stdout);
    if (positions.empty()) {
        return;
    }
    const size_t count = positions.size();
    std::vector<OptimalColourAnswer> answers(count);
    std::vector<double> seconds(count);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    const auto solveStart = std::chrono::steady_clock::now();
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) {
                const auto at = std::chrono::steady_clock::now();
                answers[i] = SolveColoursOptimally(positions[i], metric);
                seconds[i] = Seconds(at);
            }
        });
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
    const double wall = Seconds(solveStart);
    std::map<int, int> histogram;
    int gaveUp = 0;
    double total = 0;
    double nodes = 0;
    for (const OptimalColourAnswer& answer : answers) {
        nodes += static_cast<double>(answer.nodes);
        if (!answer.found) {
            ++gaveUp;
            continue;
        }
        ++histogram[answer.distance];
        total += answer.distance;
    }
    const int found = static_cast<int>(count) - gaveUp;
    std::printf("  %zu positions, %d searches at a time: median %.3f s  95th %.3f s  worst %.3f s"
                "  (%.1f s in all; %.0f nodes a search)\n",
                count, threads, Percentile(seconds, 0.5), Percentile(seconds, 0.95),
                Percentile(seconds, 1.0), wall, nodes / static_cast<double>(count));
    std::printf("  gave up: %d; mean optimal distance %.3f %s, largest %d\n  histogram:", gaveUp,
                found > 0 ? total / found : 0.0, unit,
                histogram.empty() ? -1 : histogram.rbegin()->first);
    for (const auto& [d, n] : histogram) {
        std::printf(" %d:%d", d, n);
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const char* metrics = argc > 2 ? argv[2] : "both";
    int threads = argc > 3 ? std::atoi(argv[3]) : 0;
    if (threads <= 0) {
        threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    }
    const int buildThreads = argc > 4 ? std::atoi(argv[4]) : 0;
    SeedRandomNumbers(2026);
    std::vector<SolverPosition> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back(DrawColourPosition());
    }
    if (std::strcmp(metrics, "twist") != 0) {
        Measure(positions, SolverMetric::Key, threads, buildThreads);
    }
    if (std::strcmp(metrics, "key") != 0) {
        Measure(positions, SolverMetric::Twist, threads, buildThreads);
    }
    return 0;
}
