// all_solutions.h -- every optimal solution of a position, each notation once
//
// Two solutions are the same when their notation is: the key presses within one pair
// (u,d) may come in any order and still make one solution. So the lists walk the moves in
// one canonical order per notation: in keys (solver/key_order.h), a pair's upper turns
// before its bottom turns, each layer one way (six twelfths only clockwise), no two
// revolves; in twists, pairs and revolves alternating. The exact tables (shapes, what
// vantrel shows) walk every neighbour one move nearer; four colours list the optimal
// search's hits at its depth (solver/colour_optimal.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "solver/distance_table.h"
#include "solver/position.h"

constexpr size_t kDefaultSolutionLimit = 100;

struct SolutionList {
    bool known = false;            // false: the distance is only a lower bound (a search gave up)
    int distance = 0;              // the optimal distance, or the bound no solution is below
    bool complete = false;         // every optimal solution is listed
    std::vector<std::string> keys; // each solution's keys, in the walk's order
};

// At most `most` solutions (at least one); complete when no more exist.
SolutionList ListShapeSolutions(const SolverPosition& position, SolverMetric metric, size_t most);
SolutionList ListOneColourSolutions(const DistanceTable& table, const SolverPosition& position,
                                    size_t most);
