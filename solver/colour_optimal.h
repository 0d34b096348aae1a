// colour_optimal.h -- optimal four-colour solutions in both metrics, by deepening search
//
// Iterative deepening over the moves of the metric, pruned on the largest of three exact
// distances in it: the one-colour program's (every four-colour home is one of its homes,
// so no solution is shorter), and those of shape x the order of the wedges and shape x the
// order of the kites (solver/order_table.h: projections that the moves act on without
// reading the rest). Each table holds distances modulo three; a move changes each distance
// by at most one, so each child's exact distances follow from its parent's. Where the
// search passes its node limit it gives up and says how far it has ruled out.
#pragma once

#include <cstdint>
#include <string>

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

// Builds the metric's three tables now (each on every core), telling `progress` how far
// each has got; SolveColoursOptimally builds what is missing on first use.
void PrepareColourTables(SolverMetric metric, SearchProgress progress = nullptr);

// nodeLimit 0: the metric's own.
OptimalColourAnswer SolveColoursOptimally(const SolverPosition& position,
                                          SolverMetric metric = SolverMetric::Key,
                                          uint64_t nodeLimit = 0);
