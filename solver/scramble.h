// scramble.h -- random-state scrambles: a position drawn uniformly, reached by a solution undone
//
// Every shape has the same number of arrangements (solver/colour_position.h), so a shape
// drawn uniformly and then a uniform order of the wedges and of the kites is a uniform
// four-colour position; for the one-colour program, an index drawn uniformly among the
// 94,594,500 (all reachable) is a uniform position. Draws come from Korvex's own
// generator (automation/random_numbers.h), taken without bias by rejecting the top
// remainder, so a seed gives the same positions on every build. The scramble is the
// inverse of a solution found single-threaded in a fixed move order and node budget: the
// fast solver for four colours (from the home at which it ends, reached from the start by
// turning both layers), the exact table for one colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/distance_table.h"
#include "solver/position.h"

// A number in 0..count-1, every one as likely (count at most 2^31).
uint32_t DrawBelow(uint32_t count);
// A four-colour position drawn uniformly (blocks named, in block order).
SolverPosition DrawColourPosition();

struct Scramble {
    std::string keys;
    std::string notation;
    int moves = 0;      // of the scramble, in the metric
    int distance = 0;   // optimal (one colour) or a lower bound (four colours)
    bool exact = false; // distance is the optimal distance
};

struct ScrambleRequest {
    bool colours = true; // vantrel-b; false: what vantrel shows
    int count = 1;
    uint32_t seed = 1;
    int minDistance = 0; // positions whose distance (or lower bound) is less are drawn again
    SolverMetric metric = SolverMetric::Key;
};

// The scrambles, in order; the generator is seeded with request.seed.
std::vector<Scramble> DrawScrambles(const ScrambleRequest& request);
// The keys that turn the start to the home at which `solution` ends from `position`
// (none for the start itself): a set-up is they and then the solution undone.
std::string TurnToHomeAfter(const SolverPosition& position, const std::string& solution);
// The largest distance a scramble can be asked for: what the filter can ever meet.
int LargestScrambleDistance(bool colours, SolverMetric metric);
