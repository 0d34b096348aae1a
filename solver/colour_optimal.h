// colour_optimal.h -- optimal four-colour solutions in the key metric, by deepening search
//
// Iterative deepening over the key moves, pruned on the one-colour program's exact
// distance (every four-colour home is one of its homes, so no solution is shorter). The
// table holds distances modulo three; a key changes the distance by at most one, so each
// child's exact distance follows from its parent's. That bound is weak far from home (a
// random position can take minutes): this is the yardstick for the fast solver near home
// and for positions of moderate depth, not yet the solver of every position.
#pragma once

#include <cstdint>
#include <string>

#include "solver/position.h"

struct OptimalColourAnswer {
    bool found = false; // false: not a position, or more than `nodeLimit` nodes
    int distance = 0;   // when found; else the distance no solution is below (searched)
    std::string keys;
    uint64_t nodes = 0;
};

// About 90 s on the development machine; a random position took 1 to 10 s.
constexpr uint64_t kOptimalNodeLimit = 1000000000;

OptimalColourAnswer SolveColoursOptimally(const SolverPosition& position,
                                          uint64_t nodeLimit = kOptimalNodeLimit);
