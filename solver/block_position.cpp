// block_position.cpp -- reading the drawn places of the sixteen blocks
#include "solver/block_position.h"

#include <cmath>

#include "model/cube_block.h"

SolverPosition PositionFromBlocks() {
    SolverPosition position{};
    int next = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CubeBlock& block = Blocks[row][column];
            double x = 0.0;
            double y = 0.0;
            double z = 0.0;
            const int corners = block.VertexCount();
            for (int i = 0; i < corners; ++i) {
                x += block.Vertex[i].x;
                y += block.Vertex[i].y;
                z += block.Vertex[i].z;
            }
            const int width = block.Type + 1;
            const double bearing = std::atan2(x, y) * 180.0 / 3.14159265358979323846;
            const double start = (bearing - 15.0 * width) / kDegreesPerSlot;
            const int slot =
                (static_cast<int>(std::lround(start)) % kSolverSlots + kSolverSlots) % kSolverSlots;
            position.blocks[next++] =
                PlacedBlock{static_cast<int8_t>(z > 0.0 ? 0 : 1), static_cast<int8_t>(slot),
                            static_cast<int8_t>(width), column < kColumns / 2};
        }
    }
    return position;
}
