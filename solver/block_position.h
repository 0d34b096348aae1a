// block_position.h -- the solver's position read off the program's blocks at rest
#pragma once

#include "solver/position.h"

// Where the blocks are drawn: the layer from the sign of z, the slot from the bearing of
// the corners' mean (the middle of the block's sector), the set from the block's column
// (columns 0..3 start in the upper layer), and which block it is from its place in the
// table, row by row (a table entry stays one block; only its corners move). The recorded
// slots are not read: after some revolves they no longer say where a block is drawn.
SolverPosition PositionFromBlocks();
