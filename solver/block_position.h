// block_position.h -- the solver's position read off the program's blocks at rest
#pragma once

#include "solver/position.h"

// The one reader of the position, for the page (its shared links and its solver) and the
// solver's tests: each block's recorded layer and slot (Level, AnglePosition), its width
// from its kind, its set from its column (columns 0..3 start in the upper layer), and which
// block it is from its place in the table, row by row (a table entry stays one block; only
// its corners and records change). The recorded places say where the blocks are drawn at
// rest, through any play (recorded_slots_property_test holds them to the corners), so the
// corners are not read.
SolverPosition PositionFromBlocks();
