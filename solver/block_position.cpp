// block_position.cpp -- the places of the sixteen blocks as the block table records them
#include "solver/block_position.h"

#include "model/cube_block.h"

// Copies the block table, row by row, into a solver position; the two checks here keep that copy
// in step with the solver's array size and slot count.
static_assert(kRows * kColumns == kSolverBlocks, "one placed block for each block of the table");
static_assert(kSlotsPerLayer == kSolverSlots, "the solver's slots are the program's");

SolverPosition PositionFromBlocks() {
    SolverPosition position{};
    int next = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CubeBlock& block = Blocks[row][column];
            // A kite has Type 1 and so gets width 2. `next` serves both as array index and as
            // block number.
            position.blocks[next] = PlacedBlock{static_cast<int8_t>(block.Level),
                                                static_cast<int8_t>(block.AnglePosition),
                                                static_cast<int8_t>(block.Type + 1),
                                                column < kColumns / 2, static_cast<int8_t>(next)};
            ++next;
        }
    }
    return position;
}
