// solver_cross_check.cpp -- the solver's figures found a second way, position by position
//
// Usage: korvex_solver_cross_check [SAMPLES [EVERY]]
// 1. A plain breadth-first search with a byte per position, moving the decoded blocks
//    (not the move tables) in the key metric, and spreading every position to all its
//    pairs of turns (without the revolve bit) in the twist metric: each position's exact
//    distance must agree with the packed table's residue, and the levels with its counts.
// 2. Every EVERY-th position (default 1: all of them) asked as korvex-solve asks it: the
//    distance of the answer must be the plain search's, and its solution, played from the
//    position, must come home in that many moves. Residues alone would not see a query
//    that miscounts the walk home.
// 3. SAMPLES random positions (default 10,000) whose distance must equal the shortest
//    distance found by a search from both ends.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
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

// Asks every `every`-th position through Solve, korvex-solve's query; the number that
// differ from the plain search, and the first of them in `first`.
uint64_t CompareQueries(const DistanceTable& table, const uint8_t* distance, uint32_t every,
                        uint32_t& first) {
    constexpr uint32_t kChunk = 1 << 16;
    std::atomic<uint32_t> nextChunk{0};
    std::atomic<uint64_t> differ{0};
    std::atomic<uint32_t> firstDiffering{kNoPosition};
    OnThreads([&](int, int) {
        for (uint32_t chunk = nextChunk++; uint64_t{chunk} * kChunk < kPositionCount;
             chunk = nextChunk++) {
            const uint32_t end = std::min<uint64_t>(uint64_t{chunk + 1} * kChunk, kPositionCount);
            for (uint32_t index = chunk * kChunk; index < end; ++index) {
                if (index % every != 0) {
                    continue;
                }
                const SolverPosition position = PositionAt(index);
                const SolverAnswer answer = Solve(position, SolverTarget::OneColour, table.metric);
                std::string why;
                if (answer.distance != distance[index] ||
                    !solver_checks::SolutionBringsHome(position, false, table.metric, answer.keys,
                                                       distance[index], why)) {
                    ++differ;
                    uint32_t seen = firstDiffering.load();
                    while (index < seen && !firstDiffering.compare_exchange_weak(seen, index)) {
                    }
                }
            }
        }
    });
    first = firstDiffering.load();
    return differ.load();
}

bool CompareWithTable(SolverMetric metric, const char* name, uint32_t every) {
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
    std::printf("%s: plain search %.1f s, largest %zu, %llu positions differ, levels %s\n", name,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                histogram.size() - 1, static_cast<unsigned long long>(mismatches),
                histogram == table.histogram ? "agree" : "DIFFER");
    const auto asked = std::chrono::steady_clock::now();
    uint32_t first = kNoPosition;
    const uint64_t wrong = CompareQueries(table, distance.get(), every, first);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    const uint64_t count = (kPositionCount + every - 1) / every;
    std::printf("%s: %llu positions asked as korvex-solve asks, %llu differ", name,
                static_cast<unsigned long long>(count), static_cast<unsigned long long>(wrong));
    if (wrong != 0) {
        std::printf(" (the first: index %u, distance %d, the answer %d)", first, distance[first],
                    Solve(PositionAt(first), SolverTarget::OneColour, metric).distance);
    }
    std::printf(" (%.1f s on %d threads)\n", seconds, Threads());
    return mismatches == 0 && histogram == table.histogram && wrong == 0;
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
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is found
    const int samples = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int every = argc > 2 ? std::atoi(argv[2]) : 1;
    if (samples < 0 || every < 1) {
        std::fprintf(stderr, "usage: korvex_solver_cross_check [SAMPLES [EVERY]]\n");
        return 2;
    }
    bool good = CompareWithTable(SolverMetric::Key, "key metric", static_cast<uint32_t>(every));
    good =
        CompareWithTable(SolverMetric::Twist, "twist metric", static_cast<uint32_t>(every)) && good;
    good = CompareSamples(SolverMetric::Key, "key metric", samples) && good;
    good = CompareSamples(SolverMetric::Twist, "twist metric", samples / 10) && good;
    std::printf("%s\n", good ? "cross-check: all agree" : "cross-check: DIFFERENCES FOUND");
    return good ? 0 : 1;
}
