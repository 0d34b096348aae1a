// solver.h -- distance to home and an optimal way there, for a shape or a one-colour position
//
// The four-colour program is solved as a shape (the kinds of block in each slot); the
// one-colour program as what it shows, the shape plus each block's set. Both metrics
// (keys, or twists: a pair of layer turns or a revolve) are answered exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/distance_table.h"
#include "solver/position.h"

enum class SolverTarget { Shape, OneColour };

struct SolverAnswer {
    int distance = 0;
    std::string keys;     // keys 1..5 to press
    std::string notation; // the same moves in the notation
};

// Distances of all shapes in one metric (-1: not reachable), by breadth-first search
// over the shapes.
struct ShapeDistances {
    SolverMetric metric = SolverMetric::Key;
    int home = 0;
    std::vector<int8_t> distance;
    std::vector<uint64_t> histogram;
};
const ShapeDistances& GetShapeDistances(SolverMetric metric);

// The one-colour table of the metric, built on first use (thread-safe); `threads` as for
// BuildDistanceTable, used only by the call that builds.
const DistanceTable& GetDistanceTable(SolverMetric metric, int threads = 0,
                                      SearchProgress progress = nullptr);
// True once the metric's table has been built.
bool HasDistanceTable(SolverMetric metric);

// The shape's distance, or the one-colour position's; -1 if the position cannot be reached.
int ShapeDistanceOf(const SolverPosition& position, SolverMetric metric);
int DistanceOf(const DistanceTable& table, uint32_t index);

// An optimal solution; distance -1 and no moves when the position cannot be reached.
SolverAnswer SolveShape(const SolverPosition& position, SolverMetric metric);
SolverAnswer SolveOneColour(const DistanceTable& table, const SolverPosition& position);
SolverAnswer Solve(const SolverPosition& position, SolverTarget target, SolverMetric metric);

// A field that a caller adds to the answer's JSON: its name and its value, already JSON
// (a number, or a quoted string).
struct AnswerField {
    std::string name;
    std::string value;
};

// The answer as one JSON object, the form korvex-solve --json prints and the page's
// worker hands on: {"distance": D, "solution_keys": "...", "solution": "..."} and then the
// caller's fields in their order. Keys and notation hold nothing JSON would escape.
std::string AnswerJson(const SolverAnswer& answer, const std::vector<AnswerField>& more = {});

// The keys that undo `keys`, last key first.
std::string InverseKeys(const std::string& keys);
// The keys of a twist-metric step of ForEachNeighbour.
std::string KeysOfTwistStep(int step);
