// colour_optimal.h -- optimal four-colour solutions in both metrics, by deepening search
//
// Iterative deepening over the moves of the metric, pruned on the one-colour program's
// exact distance in it (every four-colour home is one of its homes, so no solution is
// shorter). The table holds distances modulo three; a move changes the distance by at most
// one, so each child's exact distance follows from its parent's. That bound is weak far
// from home: random positions take seconds in keys and are out of reach in twists, where
// the search gives up and says how far it has ruled out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/distance_table.h"
#include "solver/position.h"

struct OptimalColourAnswer {
    bool found = false; // false: not a position, or more than `nodeLimit` nodes
    int distance = 0;   // when found; else the distance no solution is below (searched)
    std::string keys;
    uint64_t nodes = 0;
};

// Where the search gives up, by metric: about 90 s on the development machine in keys,
// where a random position took 3 s (median); about 12 s in twists, where random positions
// are out of reach (a twist node looks at up to 143 pairs).
constexpr uint64_t kOptimalNodeLimitKeys = 1000000000;
constexpr uint64_t kOptimalNodeLimitTwists = 200000000;

// nodeLimit 0: the metric's own.
OptimalColourAnswer SolveColoursOptimally(const SolverPosition& position,
                                          SolverMetric metric = SolverMetric::Key,
                                          uint64_t nodeLimit = 0);

// Every optimal solution, each notation once, at most `most`: the search goes on at the
// optimal depth after its first hit. complete: the depth was searched whole and held no
// more.
struct OptimalColourList {
    bool found = false; // false: distance is the bound the search reached before giving up
    int distance = 0;
    bool complete = false;
    std::vector<std::string> keys;
    uint64_t nodes = 0;
};
OptimalColourList ListColoursOptimally(const SolverPosition& position, SolverMetric metric,
                                       size_t most, uint64_t nodeLimit = 0);
