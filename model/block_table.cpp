// block_table.cpp -- the sixteen blocks and the whole-table busy test
#include "model/cube_block.h"

// The constructor sets No alone, so until Type is filled in it is 0 in both rows and VertexCount()
// gives 6 even for a kite.
CubeBlock Blocks[kRows][kColumns] = {
    {CubeBlock(0), CubeBlock(1), CubeBlock(2), CubeBlock(3), CubeBlock(4), CubeBlock(5),
     CubeBlock(6), CubeBlock(7)},
    {CubeBlock(0), CubeBlock(1), CubeBlock(2), CubeBlock(3), CubeBlock(4), CubeBlock(5),
     CubeBlock(6), CubeBlock(7)},
};

bool IsCubeMoving() {
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CubeBlock::AnimationState& state = Blocks[row][column].State;
            if (state.bMove || state.bAnim) {
                return true;
            }
        }
    }
    return false;
}

// Must run before a motion's first step turns a corner, or the final re-seating would start from
// an already turned position. A wedge's entries 6 and 7 stay as they were.
void CubeBlock::SaveRestVertices() {
    const int count = VertexCount();
    for (int i = 0; i < count; ++i) {
        RestVertex[i] = Vertex[i];
    }
}
