// distance_table.h -- distances to home of every one-colour position, two bits each
//
// A breadth-first search from home over the perfect index stores each position's
// distance modulo three (3 = not reached). That is enough to walk home: a neighbour one
// move nearer is the one whose entry is one less, modulo three, and the number of steps
// of the walk is the distance.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/position_index.h"
#include "solver/table_memory.h"

enum class SolverMetric { Key, Twist };

struct DistanceTable {
    SolverMetric metric = SolverMetric::Key;
    uint32_t home = 0;
    TableWords words; // 32 entries a word
    size_t wordCount = 0;
    std::vector<uint64_t> histogram; // positions at each distance
    double buildSeconds = 0.0;
    int threads = 1; // the threads that searched (fewer than asked when no more could start)

    int EntryAt(uint32_t index) const {
        return static_cast<int>(
            words[index >> 5].load(std::memory_order_relaxed) >> ((index & 31u) * 2u) & 3u);
    }
    size_t Bytes() const { return wordCount * sizeof(uint64_t); }
    int Largest() const { return static_cast<int>(histogram.size()) - 1; }
    uint64_t Reachable() const;
};

// Searches the whole graph; `threads` 0 takes every core. `progress`, if given, is called
// after each level with the share of positions reached so far (0..1).
using SearchProgress = void (*)(double reached);
std::unique_ptr<DistanceTable> BuildDistanceTable(SolverMetric metric, int threads = 0,
                                                  SearchProgress progress = nullptr);

// Calls visit(next, step) for every neighbour of `index` in the metric; step is the key
// move for the key metric, and for the twist metric 0 for the revolve or 1 + 12u + d for
// the pair (u,d) with u and d in 0..11 (clockwise twelfths of each layer).
template <typename Visit>
void ForEachNeighbour(const MoveTables& tables, SolverMetric metric, uint32_t index, Visit visit) {
    if (metric == SolverMetric::Key) {
        for (int move = 0; move < kKeyMoves; ++move) {
            const uint32_t next = ApplyKeyMoveToIndex(tables, index, move);
            if (next != kNoPosition) {
                visit(next, move);
            }
        }
        return;
    }
    const uint32_t revolved = ApplyKeyMoveToIndex(tables, index, 2);
    if (revolved != kNoPosition) {
        visit(revolved, 0);
    }
    uint32_t upper = index;
    for (int u = 0; u < kSolverSlots; ++u) {
        uint32_t both = upper;
        for (int d = 0; d < kSolverSlots; ++d) {
            if (u != 0 || d != 0) {
                visit(both, 1 + kSolverSlots * u + d);
            }
            both = ApplyKeyMoveToIndex(tables, both, 3); // key 4: d + 1
        }
        upper = ApplyKeyMoveToIndex(tables, upper, 1); // key 2: u + 1
    }
}
