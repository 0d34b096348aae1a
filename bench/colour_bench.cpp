// colour_bench.cpp -- the fast four-colour solver's figures: tables, solve times, lengths
//
// Usage: korvex_colour_bench [POSITIONS [OPTIMAL]]
// Draws POSITIONS (1,000 by default) random-state four-colour positions with Korvex's own
// generator (seed 2026), solves each in both metrics on one thread, and prints the table
// size and build time, the solve times (median, 95th percentile, worst), the solution
// lengths and the two lower bounds at hand: the fast solver's own (shape x parity) and the
// one-colour program's optimal distance of the same position. Then it solves the first
// OPTIMAL of them (60 by default) optimally in the key metric, six at a time on six
// threads (each search on one), and prints the optimal distances and search times, and
// the fast solutions' lengths against them (OPTIMAL 0 skips it). The fast lengths are also
// held against solver/colour_record.h, the recorded optimal distances of the same draw.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/colour_optimal.h"
#include "solver/colour_record.h"
#include "solver/position_index.h"
#include "solver/scramble.h"
#include "solver/solver.h"
#include "solver/two_phase.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// The fast lengths against the recorded optimal distances, over the positions the record
// solved (those drawn in its order, as main draws them).
void AgainstRecord(const std::vector<int>& fast, SolverMetric metric) {
    const ColourRecordMetric& record =
        metric == SolverMetric::Key ? kColourRecordKey : kColourRecordTwist;
    double optimal = 0;
    double length = 0;
    double ratio = 0;
    int solved = 0;
    for (size_t i = 0; i < fast.size() && i < record.sampled; ++i) {
        const int distance = record.distances[i];
        if (distance <= 0) {
            continue;
        }
        ++solved;
        optimal += distance;
        length += fast[i];
        ratio += static_cast<double>(fast[i]) / distance;
    }
    if (solved == 0) {
        return;
    }
    std::printf("  against the recorded optimal (%d solved): mean %.2f against %.2f, %.1f %% "
                "longer (mean of ratios %.1f %%)\n",
                solved, length / solved, optimal / solved, 100.0 * (length / optimal - 1.0),
                100.0 * (ratio / solved - 1.0));
}

void Solves(const std::vector<SolverPosition>& positions, SolverMetric metric) {
    const DistanceTable& oneColour = GetDistanceTable(metric);
    std::vector<double> millis;
    double moves = 0;
    double ownBound = 0;
    double bestBound = 0;
    double ratio = 0;
    uint64_t nodes = 0;
    std::map<int, int> lengths;
    std::vector<int> fast;
    for (const SolverPosition& position : positions) {
        const auto start = std::chrono::steady_clock::now();
        const FastAnswer answer = SolveColoursFast(position, metric);
        millis.push_back(Seconds(start) * 1e3);
        const int bound =
            std::max(answer.lowerBound, DistanceOf(oneColour, PositionIndexOf(position)));
        moves += answer.moves;
        ownBound += answer.lowerBound;
        bestBound += bound;
        ratio += bound > 0 ? static_cast<double>(answer.moves) / bound : 1.0;
        nodes += answer.nodes;
        ++lengths[answer.moves];
        fast.push_back(answer.moves);
    }
    const double n = static_cast<double>(positions.size());
    const char* unit = metric == SolverMetric::Key ? "keys" : "twists";
    std::printf(
        "fast solve, %-6s median %6.2f ms  95th %6.2f ms  worst %6.2f ms  (%.0f nodes a solve)\n",
        unit, Percentile(millis, 0.5), Percentile(millis, 0.95), Percentile(millis, 1.0),
        static_cast<double>(nodes) / n);
    std::printf("  length: mean %.2f %s; lower bounds: shape x parity %.2f, with the one-colour "
                "distance %.2f; mean length / bound %.3f\n",
                moves / n, unit, ownBound / n, bestBound / n, ratio / n);
    std::printf("  lengths:");
    for (const auto& [length, count] : lengths) {
        std::printf(" %d:%d", length, count);
    }
    std::printf("\n");
    AgainstRecord(fast, metric);
}

void AgainstOptimal(const std::vector<SolverPosition>& positions, int count) {
    constexpr int kThreads = 6;
    std::vector<OptimalColourAnswer> optimal(static_cast<size_t>(count));
    std::vector<double> seconds(static_cast<size_t>(count));
    GetDistanceTable(SolverMetric::Key);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < count; i += kThreads) {
                const auto start = std::chrono::steady_clock::now();
                optimal[static_cast<size_t>(i)] =
                    SolveColoursOptimally(positions[static_cast<size_t>(i)]);
                seconds[static_cast<size_t>(i)] = Seconds(start);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    double distance = 0;
    double fastMoves = 0;
    double ratio = 0;
    int found = 0;
    std::map<int, int> distances;
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const OptimalColourAnswer& answer = optimal[static_cast<size_t>(i)];
        times.push_back(seconds[static_cast<size_t>(i)]);
        if (!answer.found) {
            continue;
        }
        const int fast =
            SolveColoursFast(positions[static_cast<size_t>(i)], SolverMetric::Key).moves;
        ++found;
        distance += answer.distance;
        fastMoves += fast;
        ratio += static_cast<double>(fast) / answer.distance;
        ++distances[answer.distance];
    }
    std::printf("optimal, keys, %d positions (%d threads, one search each): %d solved; search "
                "median %.2f s  95th %.2f s  worst %.2f s\n",
                count, kThreads, found, Percentile(times, 0.5), Percentile(times, 0.95),
                Percentile(times, 1.0));
    std::printf("  mean optimal distance %.2f keys; fast solutions of the same mean %.2f keys, "
                "%.1f %% longer on average\n",
                distance / found, fastMoves / found, 100.0 * (ratio / found - 1.0));
    std::printf("  distances:");
    for (const auto& [d, n] : distances) {
        std::printf(" %d:%d", d, n);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const TwoPhaseFigures tables = BuildTwoPhaseTables();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("fast tables (both metrics)  %6.3f s  %7.1f KiB  (peak resident %.1f MiB)\n",
                tables.buildSeconds, static_cast<double>(tables.bytes) / 1024.0,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    SeedRandomNumbers(2026);
    std::vector<SolverPosition> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back(DrawColourPosition());
    }
    for (SolverMetric metric : {SolverMetric::Key, SolverMetric::Twist}) {
        Solves(positions, metric);
    }
    const int optimal = std::min(count, argc > 2 ? std::atoi(argv[2]) : 60);
    if (optimal > 0) {
        AgainstOptimal(positions, optimal);
    }
    return 0;
}
