// marking.cpp -- showing one block at a time in black, so it can be found by its number
#include <cstdio>

#include "ground/globals.h"
#include "model/cube_block.h"
#include "model/marking.h"

namespace {

constexpr int kWalkEnd = 16; // block 15 is black; the next press ends the walk

CubeBlock& BlockNumbered(int noAll) { return Blocks[noAll % 2][noAll / 2]; }

} // namespace

void CubeBlock::MarkOn() {
    for (int slot = 0; slot < kColorSlots; ++slot) {
        SavedColor[slot] = FaceColor[slot];
        FaceColor[slot] = {0.0f, 0.0f, 0.0f};
    }
}

void CubeBlock::MarkOff() {
    for (int slot = 0; slot < kColorSlots; ++slot) {
        FaceColor[slot] = SavedColor[slot];
    }
}

void MarkCubeBlock() {
    if (MarkCursor == kWalkEnd) {
        BlockNumbered(kWalkEnd - 1).MarkOff();
        MarkCursor = 0;
        return;
    }
    const int row = MarkCursor % 2;
    const int column = MarkCursor / 2;
    CubeBlock& block = Blocks[row][column];
    if (KeyMessages) {
        std::printf("MarkCubeBlock %d|%d %d %d \n", MarkCursor, block.NoAll, row, column);
    }
    // The new block goes black before the previous one gets its colours back.
    block.MarkOn();
    if (MarkCursor != 0) {
        BlockNumbered(MarkCursor - 1).MarkOff();
    }
    ++MarkCursor;
}
