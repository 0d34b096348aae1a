// solver_cross_check.cpp -- the solver's figures found a second way, position by position
//
// Usage: korvex_solver_cross_check [SAMPLES]
// 1. A plain breadth-first search with a byte per position, moving the decoded blocks
//    (not the move tables) in the key metric, and spreading every position to all its
//    pairs of turns (without the revolve bit) in the twist metric: each position's exact
//    distance must agree with the packed table's residue, and the levels with its counts.
// 2. SAMPLES random positions (default 10,000) whose table distance must equal the
//    shortest distance found by a search from both ends.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "automation/random_numbers.h"
#include "solver/position_index.h"
#include "solver/solver.h"
#include "tests/solver/solver_checks.h"

namespace {

constexpr uint8_t kUnseen = 0xFF;
// The search from both ends goes as deep as it must: every position is reachable.
constexpr int kNoLimit = 1 << 30;

int Threads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

template <typename Work>
void OnThreads(Work work) {
    std::vector<std::thread> pool;
    const int threads = Threads();
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] { work(t, threads); });
    }
    for (std::thread& thread : pool) {
        thread.join();
    }
}

// Exact distances, level by level: every position of the level hands level + 1 to its
// neighbours not yet seen (a compare-and-swap, so two threads never both count one).
std::vector<uint64_t> PlainSearch(SolverMetric metric, std::unique_ptr<uint8_t[]>& distance) {
    const MoveTables& tables = GetMoveTables();
    distance.reset(new uint8_t[kPositionCount]);
    std::fill(distance.get(), distance.get() + kPositionCount, kUnseen);
    distance[PositionIndexOf(HomePosition())] = 0;
    std::vector<uint64_t> histogram{1};
    for (int level = 0;; ++level) {
        std::atomic<uint64_t> found{0};
        const auto next = static_cast<uint8_t>(level + 1);
        OnThreads([&](int t, int threads) {
            uint64_t mine = 0;
            auto reach = [&](uint32_t to) {
                uint8_t unseen = kUnseen;
                if (__atomic_load_n(&distance[to], __ATOMIC_RELAXED) == kUnseen &&
                    __atomic_compare_exchange_n(&distance[to], &unseen, next, false,
                                                __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
                    ++mine;
                }
            };
            for (uint32_t index = static_cast<uint32_t>(t); index < kPositionCount;
                 index += static_cast<uint32_t>(threads)) {
                if (__atomic_load_n(&distance[index], __ATOMIC_RELAXED) != level) {
                    continue;
                }
                if (metric == SolverMetric::Key) {
                    const SolverPosition from = PositionAt(index);
                    for (int move = 0; move < kKeyMoves; ++move) {
                        SolverPosition position = from;
                        if (ApplyKeyMove(position, move)) {
                            reach(PositionIndexOf(position));
                        }
                    }
                } else {
                    ForEachNeighbour(tables, metric, index, [&](uint32_t to, int) { reach(to); });
                }
            }
            found += mine;
        });
        if (found == 0) {
            return histogram;
        }
        histogram.push_back(found);
    }
}

bool CompareWithTable(SolverMetric metric, const char* name) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<uint8_t[]> distance;
    const std::vector<uint64_t> histogram = PlainSearch(metric, distance);
    const DistanceTable& table = GetDistanceTable(metric);
    uint64_t mismatches = 0;
    for (uint32_t index = 0; index < kPositionCount; ++index) {
        if (distance[index] == kUnseen || distance[index] % 3 != table.EntryAt(index)) {
            ++mismatches;
        }
    }
    const bool same = mismatches == 0 && histogram == table.histogram;
    std::printf("%s: plain search %.1f s, largest %zu, %llu positions differ, levels %s\n", name,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                histogram.size() - 1, static_cast<unsigned long long>(mismatches),
                histogram == table.histogram ? "agree" : "DIFFER");
    return same;
}

bool CompareSamples(SolverMetric metric, const char* name, int samples) {
    const auto start = std::chrono::steady_clock::now();
    const DistanceTable& table = GetDistanceTable(metric);
    std::vector<uint32_t> indices;
    SeedRandomNumbers(metric == SolverMetric::Key ? 10000 : 20000);
    for (int i = 0; i < samples; ++i) {
        indices.push_back(static_cast<uint32_t>(DrawRandomNumber()) % kPositionCount);
    }
    std::atomic<int> mismatches{0};
    std::atomic<size_t> next{0};
    OnThreads([&](int, int) {
        for (size_t i = next++; i < indices.size(); i = next++) {
            if (solver_checks::MeetInTheMiddle(indices[i], table.home, metric, kNoLimit) !=
                DistanceOf(table, indices[i])) {
                ++mismatches;
            }
        }
    });
    std::printf("%s: %d random positions against a search from both ends, %d differ (%.1f s)\n",
                name, samples, mismatches.load(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return mismatches == 0;
}

} // namespace

int main(int argc, char** argv) {
    const int samples = argc > 1 ? std::atoi(argv[1]) : 10000;
    bool good = CompareWithTable(SolverMetric::Key, "key metric");
    good = CompareWithTable(SolverMetric::Twist, "twist metric") && good;
    good = CompareSamples(SolverMetric::Key, "key metric", samples) && good;
    good = CompareSamples(SolverMetric::Twist, "twist metric", samples / 10) && good;
    std::printf("%s\n", good ? "cross-check: all agree" : "cross-check: DIFFERENCES FOUND");
    return good ? 0 : 1;
}
