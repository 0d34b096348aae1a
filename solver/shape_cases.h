// shape_cases.h -- the shape trainer's cases: pairs of layer shapes, their distances, set-ups
//
// A layer's shape up to a turn of the layer is its blocks' kinds read clockwise round it,
// a cycle; written as the least of its rotations in the programs' [Type] digits, 1 a wedge
// and 2 a kite (so "12121212" is the square). A case is the upper layer's cycle and the
// bottom layer's: every shape of the puzzle belongs to one of 170 cases. They are numbered
// from 1 in a fixed order: by the upper layer's number of kites (2 to 6), then by the
// upper cycle's text, then by the bottom's. The recognition's three names apply to a
// layer's cycle: Square "12121212", Star "222222", Eye "1111211112".
//
// A case's distance is the least distance to the home shape, in the metric, over the
// shapes of the case other than the home shape itself (the layers may be turned any way).
// A set-up draws one of those shapes evenly and a uniform arrangement of the blocks (of
// the parity asked for, if any), from Korvex's own generator, solves it with the fast
// solver and plays the solution backwards from the home it ends at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "solver/distance_table.h"
#include "solver/position.h"

struct ShapeCase {
    int number = 0;          // 1..170
    std::string upper;       // the upper layer's cycle, digits 1 and 2
    std::string bottom;      // the bottom layer's
    std::vector<int> shapes; // the shape indices of the case, the home shape left out
    int keys = 0;            // the case's distance in the key metric
    int twists = 0;          // and in the twist metric
};

// Every case, in number order (built on first use, thread-safe).
const std::vector<ShapeCase>& GetShapeCases();

// The cycle of layer `layer` of a position, as above.
std::string LayerCycleOf(const SolverPosition& position, int layer);
// The case number of a position's shape.
int ShapeCaseOf(const SolverPosition& position);
// "Square", "Star", "Eye" or "" for a layer's cycle, by the recognition's definitions.
const char* NameOfCycle(const std::string& cycle);

// The distance of a shape to the home shape (the shape alone), in the metric.
int ShapeDistance(int shape, SolverMetric metric);

struct ShapeSetup {
    SolverPosition position; // the position drawn, blocks named
    std::string keys;        // from the start to it
    int keysDistance = 0;    // its shape's distance in each metric
    int twistsDistance = 0;
    int parity = 0; // of the sixteen blocks' order in block order: 0 even, 1 odd
};

// A set-up of case `number` (1..170); parity -1 either, 0 even, 1 odd. Draws from the
// generator as it stands (the caller seeds it).
ShapeSetup DrawShapeSetup(int number, int parity);
