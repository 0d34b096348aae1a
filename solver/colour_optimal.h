// colour_optimal.h -- optimal four-colour solutions in both metrics, by deepening search
//
// Iterative deepening over the moves of the metric, pruned on the largest of three exact
// distances in it: the one-colour program's (every four-colour home is one of its homes,
// so no solution is shorter), and those of shape x the order of the wedges and shape x the
// order of the kites (solver/order_table.h: projections that the moves act on without
// reading the rest). Each table holds distances modulo three; a move changes each distance
// by at most one, so each child's exact distances follow from its parent's. In twists the
// pairs after a revolve are also pruned all at once, on the revolves that their turn
// classes need (solver/class_table.h: the larger of two, one with the wedges ordered and
// one with the kites ordered).
// Where the search passes its node limit it gives up and says how far it has ruled out.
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

// Where the search gives up, by metric (nodes are the positions searched, not those
// pruned): about a minute on a quiet core of the development machine in keys, where no
// random position needed as much, and half a minute in twists, where some 3 % do.
constexpr uint64_t kOptimalNodeLimitKeys = 200000000;
constexpr uint64_t kOptimalNodeLimitTwists = 100000000;
// How long the one-colour table alone is tried before the two large tables are built
// (about a quarter of a second).
constexpr uint64_t kOptimalQuickNodes = 1000000;

// Which tables prune: Auto tries the one-colour table alone for kOptimalQuickNodes nodes
// unless the large ones are built already, then builds them (telling `progress`) and
// searches on all three; the other two force one way.
enum class ColourPruning { Auto, OneColour, AllTables };

// Builds the metric's three tables now (each on every core; in twists both class tables
// too), telling `progress` how far each has got; and whether they are built.
void PrepareColourTables(SolverMetric metric, SearchProgress progress = nullptr);
bool HasColourTables(SolverMetric metric);

// nodeLimit 0: the metric's own. threads: how many share each round of the search (0:
// every core); the answer, its node count and where it gives up are the same for any
// number (solver/split_search.h).
OptimalColourAnswer SolveColoursOptimally(const SolverPosition& position,
                                          SolverMetric metric = SolverMetric::Key,
                                          uint64_t nodeLimit = 0, SearchProgress progress = nullptr,
                                          ColourPruning pruning = ColourPruning::Auto,
                                          int threads = 1);

// Every optimal solution, each notation once, at most `most`: the search goes on at the
// optimal depth after its first hit. complete: the depth was searched whole and held no
// more. `progress` hears of the large tables as for one answer.
struct OptimalColourList {
    bool found = false; // false: distance is the bound the search reached before giving up
    int distance = 0;
    bool complete = false;
    std::vector<std::string> keys;
    uint64_t nodes = 0;
};
OptimalColourList ListColoursOptimally(const SolverPosition& position, SolverMetric metric,
                                       size_t most, uint64_t nodeLimit = 0,
                                       SearchProgress progress = nullptr);
