// solver_checks.h -- a second model of the puzzle, searches without the tables, shared checks
//
// The slot-string model writes the two layers as 24 characters, w for a wedge, a and b
// for the first and second half of a kite, each followed by the block's set (U or B). Its
// revolve mirrors slots 0..5 character by character, unlike the solver's block list.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "solver/colour_position.h"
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

// Breadth-first search over the solver's own block lists (ApplyKeyMove, nothing of its
// tables) from `homes` to `depth` levels: each position's key with its distance. The key
// is the page's position text, or what `keyOf` makes of the position: the text of its
// projection, say, where positions that differ only outside it count as one.
using PositionKey = std::function<std::string(const SolverPosition&)>;
// The four four-colour homes (ColourHomePosition 0..3), where such searches start.
std::vector<SolverPosition> ColourHomePositions();
std::map<std::string, int> SearchBlockLists(SolverMetric metric, int depth,
                                            const std::vector<SolverPosition>& homes,
                                            const PositionKey& keyOf = PositionText);

// Four colours in the slot-string model: the sets' string holds each block's name instead
// (A..H the wedges, a..h the kites, by their place in the block table), which the moves
// carry as they carry the sets.
SlotStrings NamedStringsOf(const SolverPosition& position);
// The four homes: the start, and the whole puzzle turned by a quarter, a half and three
// quarters (both layers' bearings raised by 3, 6 and 9 slots), in this model's own moves.
std::vector<SlotStrings> FourColourHomeStrings();
// The page's position text of named strings (layer, slot a..l, width, set, in table order).
std::string PositionTextOfNames(const SlotStrings& named);
// Breadth-first search over named strings from the four homes to `depth` levels: each
// string (kinds, then names) with its distance.
std::map<std::string, int> SearchNamedStrings(SolverMetric metric, int depth);

// Exact distance of every one-colour position, a byte each (kUnreached where the search
// never came), by a breadth-first search that shares neither the move tables nor the
// distance table's search: its moves are the slot-string model's, turned into where each
// shape goes and how it reorders the wedges and the kites.
constexpr uint8_t kUnreached = 0xFF;
struct ExactDistances {
    SolverMetric metric = SolverMetric::Key;
    std::vector<uint8_t> distance;   // kPositionCount entries
    std::vector<uint64_t> histogram; // positions at each distance
};
ExactDistances SearchEveryPosition(SolverMetric metric);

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

// Plays keys 1..5 (blanks skipped) on the solver's position; false at a key it refuses.
bool PlayKeys(const std::string& keys, SolverPosition& position);

// Plays `keys` from `start` and says whether they bring it home (the one-colour
// position, or the shape alone) in exactly `distance` moves of the metric: how every
// solution a test prints is checked.
bool SolutionBringsHome(const SolverPosition& start, bool shapeOnly, SolverMetric metric,
                        const std::string& keys, int distance, std::string& why);

// korvex-solve run in this process: its exit status and what it printed.
struct CommandRun {
    int status;
    std::string out, err;
};
CommandRun RunSolver(const std::vector<std::string>& args);

// Values in korvex-solve's one-line JSON: a string ("<missing>" if absent), a number
// (-1000 if absent), a list of numbers, and a list of strings.
std::string JsonString(const std::string& json, const std::string& name);
int JsonNumber(const std::string& json, const std::string& name);
std::vector<uint64_t> JsonNumbers(const std::string& json, const std::string& name);
std::vector<std::string> JsonStrings(const std::string& json, const std::string& name);

// Moves of `keys` in the metric: every key, or pairs of turns between revolves plus revolves.
int CountMoves(const std::string& keys, SolverMetric metric);

} // namespace solver_checks
