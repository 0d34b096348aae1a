// solver_checks.h -- a second model of the puzzle and searches that do not use the tables
//
// The slot-string model writes the two layers as 24 characters, w for a wedge, a and b
// for the first and second half of a kite, each followed by the block's set (U or B). Its
// revolve mirrors slots 0..5 character by character, unlike the solver's block list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "solver/distance_table.h"
#include "solver/position.h"

namespace solver_checks {

// Slot strings: kinds[24] and sets[24] (upper layer slots 0..11, then bottom).
struct SlotStrings {
    std::string kinds;
    std::string sets;
};
SlotStrings SlotStringsOf(const SolverPosition& position);
SolverPosition PositionOfStrings(const SlotStrings& strings);
// Applies key move 0..4 in the slot-string model; false for a refused revolve.
bool ApplyKeyToStrings(SlotStrings& strings, int move);

// Breadth-first search over slot strings from home, to `depth` levels (the kinds alone
// when `shapesOnly`): each string (kinds, then sets) with its distance.
std::map<std::string, int> SearchStrings(SolverMetric metric, bool shapesOnly, int depth);
// The shape's distance by that search, to every depth.
int ShapeDistanceByStrings(const SolverPosition& position, SolverMetric metric);

// Shortest distance between two one-colour positions by searching from both ends with the
// move tables (not the distance table); -1 if more than `limit` moves apart.
int MeetInTheMiddle(uint32_t from, uint32_t to, SolverMetric metric, int limit);

// The positions at least `atLeast` moves from home among `draws` drawn with Korvex's own
// generator from `seed` (the table tells the distance).
std::vector<uint32_t> DrawDeepPositions(const DistanceTable& table, uint32_t seed, int draws,
                                        int atLeast);

// Plays keys through the program (KeyboardInput, then animation to rest); false if the
// program refused a key or did not come to rest.
bool PlayKeysInProgram(const std::string& keys);

// Moves of `keys` in the metric: every key, or pairs of turns between revolves plus revolves.
int CountMoves(const std::string& keys, SolverMetric metric);

} // namespace solver_checks
